#include "ui/window_actions.h"

#include "core/program_texts.h"
#include "textconv/utf8_text.h"
#include "ui/control_table.h"

namespace ui {
namespace {

const textconv::Text& hoverHint() {
    static const textconv::Text t = textconv::textFromUtf8(kHoverHint);
    return t;
}
const textconv::Text& accountHint() {
    static const textconv::Text t = textconv::textFromUtf8(kAccountHint);
    return t;
}
const textconv::Text& emptyAccountMessage() {
    static const textconv::Text t = textconv::textFromUtf8(core::kEmptyAccountMessage);
    return t;
}

} // namespace

WindowActions::WindowActions(WindowControls& window, snippets::SnippetGenerator& generator,
                             DesktopServices& desktop, textconv::Text closingPage)
    : window_(window), generator_(generator), desktop_(desktop), closingPage_(std::move(closingPage)) {}

WindowEvents WindowActions::events() {
    WindowEvents e;
    e.created = [] {};
    e.canBeClosed = [this] { return OpenClosingPage(); };
    e.clicked.emplace(names::kWebButton, [this] { GenerateWebCode(); });
    e.clicked.emplace(names::kForumButton, [this] { GenerateForumCode(); });
    e.clicked.emplace(names::kCopyButton, [this] { CopyCode(); });
    e.clicked.emplace(names::kChatButton, [this] { OpenChat(); });
    e.gotFocus.emplace(names::kHoverBox, [this] { ClearHoverHint(); });
    e.lostFocus.emplace(names::kHoverBox, [this] { RestoreHoverHint(); });
    e.gotFocus.emplace(names::kAccountBox, [this] { ClearAccountHint(); });
    return e;
}

std::optional<textconv::Text> WindowActions::accountOrNotice() {
    textconv::Text account = window_.GetText(names::kAccountBox);
    if (!account.empty()) return account;
    desktop_.ShowTimedNotice(emptyAccountMessage());
    return std::nullopt;
}

void WindowActions::GenerateWebCode() {
    const auto account = accountOrNotice();
    if (!account) return;
    const textconv::Text hover = window_.GetText(names::kHoverBox);
    const bool firstStyle = window_.IsChecked(names::kStyle1Radio);
    window_.SetText(names::kCodeBox, generator_.MakeWebCode(*account, hover, firstStyle));
}

void WindowActions::GenerateForumCode() {
    const auto account = accountOrNotice();
    if (!account) return;
    window_.SetText(names::kCodeBox, generator_.MakeForumCode(*account));
}

void WindowActions::CopyCode() {
    desktop_.PutOnClipboard(window_.GetText(names::kCodeBox));
    window_.SetFocus(names::kCodeBox);
    window_.SetSelectionStart(names::kCodeBox, 0);
    const auto length = static_cast<std::int32_t>(window_.GetText(names::kCodeBox).size());
    window_.SetSelectedCount(names::kCodeBox, length);
}

void WindowActions::OpenChat() {
    const textconv::Text account = window_.GetText(names::kAccountBox);
    if (account.empty()) return;
    desktop_.OpenWebAddress(generator_.MakeChatAddress(account));
}

void WindowActions::ClearHoverHint() {
    if (window_.GetText(names::kHoverBox) == hoverHint()) window_.SetText(names::kHoverBox, textconv::Text());
}

void WindowActions::RestoreHoverHint() {
    if (window_.GetText(names::kHoverBox).empty()) window_.SetText(names::kHoverBox, hoverHint());
}

void WindowActions::ClearAccountHint() {
    if (window_.GetText(names::kAccountBox) == accountHint())
        window_.SetText(names::kAccountBox, textconv::Text());
}

std::optional<bool> WindowActions::OpenClosingPage() {
    desktop_.OpenWebAddress(closingPage_);
    return std::nullopt;
}

} // namespace ui
