/*
 * Turns what the page reports into the shared window events and keyboard rules, and carries the
 * control operations back to the page through the page:: calls. Each report runs inside act(),
 * which counts how deeply actions are nested. While one runs, read() keeps each box's text in
 * read_, so GetText and boxUnits ask the page once and SetText drops what it makes stale.
 * controlTableJson() stands apart from this state: it writes the shared control table out by hand
 * as one JSON object.
 */
#include "web/page_window.h"

#include "web/page_bridge.h"

#include "core/program_texts.h"
#include "textconv/unicode.h"
#include "ui/desktop_services.h"

#include <utility>

namespace webui {
namespace {

using ui::ControlKind;

// There is no default label, so a compiler that warns about unhandled enumerators points here when
// a kind is added; the return at the end only serves a value outside the enumeration.
std::string_view kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
        return "button";
    case ControlKind::EditBox:
        return "edit";
    case ControlKind::Label:
        return "label";
    case ControlKind::PicBox:
        return "picture";
    case ControlKind::RadioBox:
        return "radio";
    }
    return "label";
}

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped, everything else as it is.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would
        // pass the test for control characters below; as unsigned they are 0x80 and up and are
        // copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Writes no comma: the caller puts one between two fields, and none before the first or after the
// last.
void appendField(std::string& out, std::string_view key, std::string_view value) {
    appendJsonString(out, key);
    out += ':';
    appendJsonString(out, value);
}

void appendField(std::string& out, std::string_view key, int value) {
    appendJsonString(out, key);
    out += ':';
    out += std::to_string(value);
}

// False for an unknown name too, so GetText gives an empty string and SetText does nothing for it.
bool isEditBox(std::string_view name) {
    const ui::ControlRow* row = ui::controlNamed(name);
    return row && row->kind == ControlKind::EditBox;
}

} // namespace

// Only the outermost action clears read_; an action raised inside another shares what was already
// read. The return type is deduced, so this definition must stay above the handlers that call it.
template <class Action>
auto PageWindow::act(Action action) {
    // What was read before the action may have been typed over since.
    if (acting_++ == 0) read_.clear();
    // The destructor runs after the result is made and also when the action throws, so acting_
    // cannot stay above zero and keep old text alive.
    struct Done {
        PageWindow& window;
        ~Done() {
            if (--window.acting_ == 0) window.read_.clear();
        }
    } done{*this};
    return action();
}

// The reference points into read_ and is good until the entry is erased: by SetText, by the end of
// the outermost action or, outside an action, by the next read().
PageWindow::Read& PageWindow::read(std::string_view box) const {
    // Outside an action nothing is kept: the user may type before the next.
    if (acting_ == 0) read_.clear();
    // std::less<> lets find() take the string_view as it is; a std::string key is made only when
    // the box has to be read.
    auto it = read_.find(box);
    if (it == read_.end()) it = read_.emplace(std::string(box), Read{page::text(box), std::nullopt}).first;
    return it->second;
}

std::string PageWindow::GetText(std::string_view box) const { return isEditBox(box) ? read(box).text : std::string(); }

void PageWindow::SetText(std::string_view box, std::string_view text) {
    if (!isEditBox(box)) return;
    // The page puts the caret back at the start, as with any replaced content.
    page::setText(box, text);
    // Erased after the page has the new text, so a read made meanwhile cannot leave the old one
    // behind. The next read() fetches what the box really holds.
    if (const auto it = read_.find(box); it != read_.end()) read_.erase(it);
}

bool PageWindow::IsChecked(std::string_view radio) const { return page::checked(radio); }

void PageWindow::SetFocus(std::string_view control) { page::focus(control); }

std::u16string PageWindow::boxUnits(std::string_view box) const {
    // The page's UTF-8 is well-formed: back in UTF-16 it is the box's units.
    Read& r = read(box);
    // Converted on the first request and kept beside the text; later calls in the same action only
    // copy it.
    if (!r.units) r.units = textconv::unicode::utf16FromUtf8(r.text, textconv::unicode::Errors::Replace);
    return *r.units;
}

void PageWindow::selectUnits(std::string_view box, ui::UnitRange range) { page::select(box, range.from, range.to); }

void PageWindow::clicked(std::string_view control) {
    act([&] { ui::raiseEvent(events().clicked, control); });
}
void PageWindow::focusIn(std::string_view control) {
    act([&] { ui::raiseEvent(events().gotFocus, control); });
}
void PageWindow::focusOut(std::string_view control) {
    act([&] { ui::raiseEvent(events().lostFocus, control); });
}

// A control of the table leaves the decision to ui::pressKey. From any other element only Tab is
// taken, and every other key stays with that element.
bool PageWindow::keyDown(ui::Key key, ui::Modifiers modifiers, std::string_view focused) {
    return act([&] {
        const ui::ControlRow* row = ui::controlNamed(focused);
        if (!row) {
            // The page's own elements around the window: Tab enters the window.
            if (key != ui::Key::Tab) return false;
            ui::moveFocus({}, modifiers.shift ? -1 : 1, *this);
            return true;
        }
        return ui::pressKey(key, modifiers, *row, *this);
    });
}

// Builds nothing; the flag only makes exists() answer true from now on.
bool PageWindow::create() {
    created_ = true;
    return true;
}

void PageWindow::showActivated() {
    // A page does not take the focus from whatever the user is doing in the
    // browser; the first control of the cycle is where Tab starts.
}

bool PageWindow::canFocus(const ui::ControlRow& row) const { return page::canFocus(row.name); }
// The step is ignored, as the page finds the element by its name.
void PageWindow::focus(const ui::ControlRow& row, int) { page::focus(row.name); }
void PageWindow::check(const ui::ControlRow& radio) { page::check(radio.name); }

std::string controlTableJson() {
    std::string out = "{";
    appendField(out, "title", ui::kWindowTitle);
    out += ',';
    appendField(out, "clientWidth", ui::kClientWidth);
    out += ',';
    appendField(out, "clientHeight", ui::kClientHeight);
    out += ',';
    appendField(out, "checked", ui::kInitiallyChecked);
    out += ',';
    appendField(out, "hoverBox", ui::names::kHoverBox);
    out += ',';
    appendField(out, "firstStyle", ui::names::kStyle1Radio);
    // What the page answers where it differs from the desktop (web/page/window.js).
    for (const auto& [field, value] : {std::pair{"accountBox", ui::names::kAccountBox},
                                       {"codeBox", ui::names::kCodeBox},
                                       {"chatButton", ui::names::kChatButton},
                                       {"copyButton", ui::names::kCopyButton},
                                       {"webButton", ui::names::kWebButton},
                                       {"forumButton", ui::names::kForumButton},
                                       {"noticeTitle", std::string_view(ui::NoticeOptions{}.titleUtf8)},
                                       {"emptyAccountMessage", core::kEmptyAccountMessage}}) {
        out += ',';
        appendField(out, field, value);
    }
    out += ',';
    appendField(out, "noticeTimeoutMs", ui::NoticeOptions{}.timeoutMs);
    out += ",\"controls\":[";
    bool first = true;
    for (const ui::ControlRow& row : ui::kControls) {
        if (!first) out += ',';
        first = false;
        out += '{';
        appendField(out, "name", row.name);
        out += ',';
        appendField(out, "kind", kindName(row.kind));
        out += ',';
        appendField(out, "left", row.left);
        out += ',';
        appendField(out, "top", row.top);
        out += ',';
        appendField(out, "width", row.width);
        out += ',';
        appendField(out, "height", row.height);
        out += ',';
        appendField(out, "text", row.text);
        out += ',';
        appendField(out, "focus", row.focus);
        out += ',';
        appendField(out, "accessibleName", row.accessibleName);
        if (row.kind == ControlKind::PicBox) {
            out += ',';
            // Scale 2 is 192 DPI in the terms of the desktop window, which passes the DPI divided
            // by 96. A badge's text is the path of its plain picture.
            appendField(out, "largePicture", ui::picturePathFor(row.text, 2));
        }
        out += '}';
    }
    out += "]}";
    return out;
}

} // namespace webui
