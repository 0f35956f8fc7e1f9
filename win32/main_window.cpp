/*
 * Builds the main window from native controls and turns window messages into the shared events.
 * create() makes the hidden frame, then the controls, and applyDpi() then gives them fonts, places
 * and pictures; it runs again when the DPI changes. controls_ ties each table row to its handle
 * and serves both the operations that come with a name and the messages that come with a handle.
 * wrapCodeBox() may replace the code box, so its handle must be looked up again after such a call.
 * Keys pass through preTranslate() before they are dispatched, and WM_NCDESTROY empties the state.
 */
#include "win32/main_window.h"

#include "win32/accessible_names.h"
#include "win32/code_box.h"
#include "win32/resource_ids.h"
#include "win32/wide_text.h"
#include "ui/window_keys.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

namespace winui {
namespace {

using ui::ControlKind;
namespace names = ui::names;

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX; // fixed frame
constexpr DWORD kWindowExStyle = 0;
constexpr int kFirstControlId = 100;

// MulDiv rounds to the nearest pixel: 75 at 120 DPI is 93.75 and becomes 94.
int scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }

struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ControlClass classOf(const ui::ControlRow& row, HINSTANCE instance) {
    // Only controls with a focus order above 0 become tab stops; the code box does not use this,
    // as codeBoxStyle() includes WS_TABSTOP.
    const DWORD tab = row.focus > 0 ? WS_TABSTOP : 0;
    switch (row.kind) {
    case ControlKind::Button:
        return {WC_BUTTONW, BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER | tab, 0};
    case ControlKind::EditBox:
        // No limit on the length: the boxes take a pasted megabyte.
        if (row.name == names::kCodeBox) return {WC_EDITW, codeBoxStyle(true), WS_EX_CLIENTEDGE};
        return {WC_EDITW, ES_CENTER | ES_AUTOHSCROLL | tab, WS_EX_CLIENTEDGE};
    case ControlKind::Label:
        // SS_NOPREFIX shows an ampersand as it is; otherwise it would vanish and underline the
        // character after it.
        return {WC_STATICW, SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX, 0};
    case ControlKind::PicBox:
        return {pictureBoxClass(instance), 0, 0};
    case ControlKind::RadioBox:
        // Checked by the window itself, so the two exclude each other
        // whatever else stands between them.
        return {WC_BUTTONW, BS_RADIOBUTTON | BS_MULTILINE | BS_LEFT | BS_VCENTER | tab, 0};
    }
    return {WC_STATICW, 0, 0};
}

ui::Key keyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_TAB:
        return ui::Key::Tab;
    case VK_ESCAPE:
        return ui::Key::Escape;
    case VK_RETURN:
        return ui::Key::Enter;
    case VK_F1:
        return ui::Key::F1;
    case VK_LEFT:
        return ui::Key::Left;
    case VK_UP:
        return ui::Key::Up;
    case VK_RIGHT:
        return ui::Key::Right;
    case VK_DOWN:
        return ui::Key::Down;
    default:
        return ui::Key::Other;
    }
}

LONG accessibleRole(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ControlKind::EditBox:
        return ROLE_SYSTEM_TEXT;
    case ControlKind::Label:
        return ROLE_SYSTEM_STATICTEXT;
    case ControlKind::PicBox:
        return ROLE_SYSTEM_GRAPHIC;
    case ControlKind::RadioBox:
        return ROLE_SYSTEM_RADIOBUTTON;
    }
    return ROLE_SYSTEM_CLIENT;
}

// The high bit tells that the key is down, the low bit only a toggle such as Caps Lock.
// GetKeyState answers for the moment of the message being handled, so fast typing does not mix up
// the modifiers.
bool isDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

// The class is registered on the first call only, and later calls ignore their arguments. If
// registration fails, CreateWindowExW fails too and create() reports it.
const wchar_t* registerWindowClass(HINSTANCE instance, WNDPROC proc) {
    static const wchar_t* const name = [instance, proc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // A class brush may be given as a system colour's index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ZEMBROLT_ICON), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(ZEMBROLT_ICON), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        wc.lpszClassName = L"ZembroltMainWindow";
        RegisterClassExW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

} // namespace

// Gives the resource name of a file: letters in upper case, digits kept, every other byte an
// underscore. "img/a-1.png" becomes IMG_A_1_PNG, so two files that differ only in case or
// punctuation would share one name.
std::wstring resourceName(std::string_view file) {
    std::wstring name;
    for (const char c : file) {
        const bool letter = c >= 'a' && c <= 'z';
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += letter ? static_cast<wchar_t>(c - 'a' + 'A') : kept ? static_cast<wchar_t>(c) : L'_';
    }
    return name;
}

// Returns a copy of the resource's bytes, or an empty string when it cannot be found or loaded.
std::string resourceAsset(HINSTANCE instance, std::string_view file) {
    const std::wstring name = resourceName(file);
    HRSRC found = FindResourceW(instance, name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(instance, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    // The size comes from the resource itself, since the data has no terminator and may contain
    // zero bytes.
    return std::string(static_cast<const char*>(data), SizeofResource(instance, found));
}

MainWindow::MainWindow(HINSTANCE instance, AssetReader assets) : instance_(instance), assets_(assets) {}

// The window goes while the object is still whole, because its last messages still reach
// handleMessage(). The font follows, once no control uses it. A window closed earlier has already
// set window_ to null.
MainWindow::~MainWindow() {
    if (window_) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
}

bool MainWindow::create() {
    const std::wstring title = wideFromUtf8(ui::kWindowTitle);
    // Still hidden; windowProc takes the window over at its first message.
    CreateWindowExW(kWindowExStyle, registerWindowClass(instance_, &MainWindow::windowProc), title.c_str(),
                    kWindowStyle, 0, 0, ui::kOuterWidth, ui::kOuterHeight, nullptr, nullptr, instance_, this);
    // The result of CreateWindowExW is not needed: windowProc sets window_ at WM_NCCREATE, and a
    // creation that fails after that clears it again at WM_NCDESTROY.
    if (!window_) return false;
    nameWindowForScreenReaders(window_, title);
    if (!createControls()) {
        DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    // Must follow createControls(), as it walks controls_ and badges_.
    applyDpi(dpiCalls_.forWindow(window_));
    // Centred on the whole (primary) screen by the outer size.
    const int outerWidth = scaled(ui::kOuterWidth, dpi_), outerHeight = scaled(ui::kOuterHeight, dpi_);
    const ui::Origin origin = ui::centredOrigin(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                                outerWidth, outerHeight);
    // Moves only; the size was set by applyDpi().
    SetWindowPos(window_, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void MainWindow::showActivated() {
    // Activation puts the focus on the first control of the cycle.
    ShowWindow(window_, SW_SHOWNORMAL);
    // Paints at once instead of when the message queue runs empty.
    UpdateWindow(window_);
    SetForegroundWindow(window_);
}

// Makes the first controls and also a replacement code box, so whatever a control needs from
// birth, such as its name, text limit and subclass, belongs here.
HWND MainWindow::createControl(const ui::ControlRow& row, DWORD style, DWORD exStyle, const wchar_t* className,
                               const std::wstring& text) {
    // The id comes from the row's position in the table, the fourth row getting 103. `row` must
    // therefore refer to the element in ui::kControls and not to a copy.
    const auto id = kFirstControlId + static_cast<int>(&row - ui::kControls.data());
    HWND h = CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                             scaled(row.left, dpi_), scaled(row.top, dpi_), scaled(row.width, dpi_),
                             scaled(row.height, dpi_), window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance_, nullptr);
    if (!h) return nullptr;
    nameForScreenReaders(h, wideFromUtf8(row.accessibleName), accessibleRole(row.kind));
    if (row.kind == ControlKind::EditBox) SendMessageW(h, EM_SETLIMITTEXT, 0, 0); // as long as memory allows
    // A replacement box is made after applyDpi() has run and gets the current font only here.
    if (font_) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (row.name == names::kCodeBox) SetWindowSubclass(h, &MainWindow::codeBoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
    return h;
}

bool MainWindow::createControls() {
    for (const ui::ControlRow& row : ui::kControls) {
        const ControlClass c = classOf(row, instance_);
        // A picture box's text is the path of its picture and must not become its caption.
        const std::wstring text = row.kind == ControlKind::PicBox ? std::wstring() : wideFromUtf8(row.text);
        HWND h = createControl(row, c.style, c.exStyle, c.className, text);
        if (!h) return false;
        controls_.push_back({&row, h});
        if (row.kind == ControlKind::RadioBox && row.name == ui::kInitiallyChecked)
            SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
        if (row.kind == ControlKind::PicBox) {
            Badge badge{std::make_unique<Picture>(assets_(instance_, row.text)), nullptr};
            // A picture that cannot be read fails the window like a control
            // that cannot be created.
            if (badge.plain->empty()) return false;
            // applyDpi() pairs badges with picture boxes by counting, so both lists have to keep
            // the table's order.
            badges_.push_back(std::move(badge));
        }
    }
    // Row 1 on top: each control goes just below the one before it.
    for (std::size_t i = 1; i < controls_.size(); ++i)
        SetWindowPos(controls_[i].handle, controls_[i - 1].handle, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

void MainWindow::applyDpi(UINT dpi) {
    dpi_ = dpi ? dpi : 96;
    LOGFONTW messageFont{};
    HFONT font = nullptr;
    if (dpiCalls_.messageFont(dpi_, messageFont)) font = CreateFontIndirectW(&messageFont);
    // The stock font may end up in font_ like any other, as DeleteObject does no harm to a stock
    // object.
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // The badges follow the rule every front end shares (ui::badgeDrawing).
    const double scale = static_cast<double>(dpi_) / 96;
    const bool large = ui::badgeDrawing(scale).large;
    std::size_t badge = 0;
    for (const Control& c : controls_) {
        const ui::ControlRow& row = *c.row;
        SetWindowPos(c.handle, nullptr, scaled(row.left, dpi_), scaled(row.top, dpi_), scaled(row.width, dpi_),
                     scaled(row.height, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(c.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (row.kind == ControlKind::PicBox) {
            Badge& b = badges_[badge++];
            // The large picture is read the first time a DPI calls for it and then kept. One that
            // could not be read stays as an empty picture and is not tried again.
            if (large && !b.large)
                b.large = std::make_unique<Picture>(assets_(instance_, ui::picturePathFor(row.text, scale)));
            // Asked again with whether a readable large picture is at hand. Picture and factor
            // come from the same answer, so they fit each other.
            const ui::BadgeDrawing shown = ui::badgeDrawing(scale, b.large && !b.large->empty());
            showPicture(c.handle, shown.large ? b.large.get() : b.plain.get(), shown.factor);
        }
    }
    // Controls use the font handle they are given without copying it, so the old font may go only
    // after each of them has the new one.
    if (font_) DeleteObject(font_);
    font_ = font;
    RECT outer{0, 0, scaled(ui::kClientWidth, dpi_), scaled(ui::kClientHeight, dpi_)};
    dpiCalls_.adjustWindowRect(outer, kWindowStyle, kWindowExStyle, dpi_);
    // The adjusted rectangle starts left of and above 0, so its size is the difference of its
    // edges: -3 to 403 is 406 wide.
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

// Null for an unknown name, and for every name once the window is gone and controls_ is empty.
HWND MainWindow::control(std::string_view name) const {
    for (const Control& c : controls_)
        if (c.row->name == name) return c.handle;
    return nullptr;
}

const MainWindow::Control* MainWindow::controlOf(HWND handle) const {
    for (const Control& c : controls_)
        if (c.handle == handle) return &c;
    return nullptr;
}

std::wstring MainWindow::wideText(HWND box) const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)), L'\0');
    // The announced length may exceed the real one, so the text is cut to the count actually
    // copied. The count passed in includes the terminator: for 5 units it is 6, and the sixth
    // lands on the string's own terminator.
    if (!text.empty()) text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()) + 1)));
    return text;
}

// Null unless the name belongs to an edit box, which keeps the text operations away from captions
// of buttons and labels.
HWND MainWindow::editBox(std::string_view name) const {
    const HWND h = control(name);
    return h && controlOf(h)->row->kind == ControlKind::EditBox ? h : nullptr;
}

std::string MainWindow::GetText(std::string_view box) const {
    const HWND h = editBox(box);
    return h ? utf8FromWide(wideText(h)) : std::string();
}

void MainWindow::SetText(std::string_view box, std::string_view text) {
    if (!editBox(box)) return;
    const std::wstring wide = wideFromUtf8(text);
    // The layout is settled before the long text arrives. The old text is not carried over, as it
    // is about to be replaced.
    if (box == names::kCodeBox) wrapCodeBox(!hasLongLine(wide), false);
    // Looked up only now, since wrapCodeBox() may have put another control in place of the first.
    HWND h = control(box);
    SetWindowTextW(h, wide.c_str());
    // As with any replaced content, the caret goes back to the start.
    SendMessageW(h, EM_SETSEL, 0, 0);
}

bool MainWindow::IsChecked(std::string_view radio) const {
    const HWND h = control(radio);
    return h && SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetFocus(std::string_view name) {
    // The old control's WM_KILLFOCUS and this one's WM_SETFOCUS are sent
    // before SetFocus returns, and the boxes tell the window at once
    // (EN_KILLFOCUS, EN_SETFOCUS): LostFocus and GotFocus run in order.
    if (HWND h = control(name)) ::SetFocus(h);
}

std::u16string MainWindow::boxUnits(std::string_view box) const {
    const HWND h = editBox(box);
    return h ? std::u16string(unitsOf(wideText(h))) : std::u16string();
}

// The edit control counts in UTF-16 units as boxUnits() does, so offsets found in that text fit
// without conversion.
void MainWindow::selectUnits(std::string_view box, ui::UnitRange range) {
    const HWND h = editBox(box);
    if (!h) return;
    // The anchor first and the caret at the end; then the caret is scrolled
    // into view.
    SendMessageW(h, EM_SETSEL, range.from, static_cast<LPARAM>(range.to));
    SendMessageW(h, EM_SCROLLCARET, 0, 0);
}

void MainWindow::wrapCodeBox(bool wraps, bool keepText) {
    const auto at = std::find_if(controls_.begin(), controls_.end(),
                                 [](const Control& c) { return c.row->name == names::kCodeBox; });
    // createControls() makes the box wrapping; from then on codeBoxWraps_ has to follow the style
    // of the control in controls_.
    if (at == controls_.end() || codeBoxWraps_ == wraps) return;
    // A control's wrapping is fixed when it is made: a new box takes the old
    // one's place, content, selection and focus. The old one is emptied
    // first, so no step lays out a long line wrapped.
    HWND old = at->handle;
    const std::wstring text = keepText ? wideText(old) : std::wstring();
    DWORD selectionStart = 0, selectionEnd = 0;
    SendMessageW(old, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
    const bool focused = GetFocus() == old;
    HWND replacement = createControl(*at->row, codeBoxStyle(wraps), WS_EX_CLIENTEDGE, WC_EDITW, std::wstring());
    // The old box is still untouched here, so a failure leaves it in use with its text.
    if (!replacement) return;
    // Until this is cleared, WM_COMMAND raises no events; otherwise moving the focus between the
    // two boxes would look like the user leaving and entering.
    replacing_ = true;
    // Goes directly below the old box, and so holds its place in the order once that one is
    // destroyed.
    SetWindowPos(replacement, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowTextW(old, L"");
    // Switched before the focus moves, so messages sent meanwhile find the new box under the name.
    at->handle = replacement;
    // When the window is inactive, the box to focus on return may be the old one.
    if (remembered_ == old) remembered_ = replacement;
    if (focused) ::SetFocus(replacement);
    DestroyWindow(old);
    replacing_ = false;
    codeBoxWraps_ = wraps;
    if (!text.empty()) SetWindowTextW(replacement, text.c_str());
    // The selection comes after the text because its offsets need the text to refer to; in a box
    // left empty it falls back to the start.
    SendMessageW(replacement, EM_SETSEL, selectionStart, static_cast<LPARAM>(selectionEnd));
}

// Watches the code box for a paste that needs the unwrapped layout; everything else goes on to the
// edit control.
LRESULT CALLBACK MainWindow::codeBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data) {
    auto* self = reinterpret_cast<MainWindow*>(data);
    if (message == WM_PASTE && self->codeBoxWraps_) {
        // A pasted long line is laid out unwrapped from the start.
        std::wstring pasted;
        if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(box)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
                    // Clipboard text ends at its terminator. It is copied because the memory may
                    // not be used after the unlock.
                    pasted = units;
                    GlobalUnlock(data);
                }
            }
            // Closed before the paste is sent on, since the edit control opens the clipboard
            // itself.
            CloseClipboard();
        }
        if (hasLongLine(pasted)) {
            // Text and selection are kept, so the paste replaces what the user had selected. Once
            // replaced, `box` is destroyed and must not be used, hence the lookup by name; with
            // codeBoxWraps_ false the new box pastes in the normal way.
            self->wrapCodeBox(false, true);
            return SendMessageW(self->control(names::kCodeBox), WM_PASTE, 0, 0);
        }
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(box, &MainWindow::codeBoxProc, 0);
    return DefSubclassProc(box, message, wParam, lParam);
}

bool MainWindow::canFocus(const ui::ControlRow& row) const {
    const HWND h = control(row.name);
    return h && IsWindowVisible(h) && IsWindowEnabled(h);
}

void MainWindow::focus(const ui::ControlRow& row, int) {
    if (HWND h = control(row.name)) ::SetFocus(h);
}

// Compares addresses, so `radio` must be the row in ui::kControls; a copy would leave no radio
// button checked.
void MainWindow::check(const ui::ControlRow& radio) {
    // One of the two is checked at any time.
    for (const Control& c : controls_)
        if (c.row->kind == ControlKind::RadioBox)
            SendMessageW(c.handle, BM_SETCHECK, c.row == &radio ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The remembered control may have been destroyed since, hence IsWindow; without one the focus
// cycle starts at its first control.
void MainWindow::focusFirstOrRemembered() {
    if (remembered_ && IsWindow(remembered_)) {
        ::SetFocus(remembered_);
    } else if (HWND first = control(ui::focusCycle().front()->name)) {
        ::SetFocus(first);
    }
}

// Belongs in the message loop ahead of TranslateMessage. True means the key is used up: the
// message must not be dispatched, and no character follows from it.
bool MainWindow::preTranslate(const MSG& message) {
    if (message.message != WM_KEYDOWN || !window_) return false;
    const Control* focused = controlOf(message.hwnd);
    if (!focused) return false;
    // Alt alone arrives as WM_SYSKEYDOWN and does not get here; it is seen together with Ctrl, as
    // AltGr reports it.
    const ui::Modifiers modifiers{isDown(VK_CONTROL), isDown(VK_SHIFT), isDown(VK_MENU)};
    return ui::pressKey(keyOf(message.wParam), modifiers, *focused->row, *this);
}

// Sent and not posted, so the verdict has been given, and the window may be gone, when this
// returns.
void MainWindow::requestClose() { SendMessageW(window_, WM_CLOSE, 0, 0); }

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Stored at the first message that carries the object. Messages before it, such as
        // WM_GETMINMAXINFO, find no object and get the default treatment.
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->window_ == window) return self->handleMessage(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCDESTROY sets window_ to null, but the default procedure at the end still needs the
    // handle.
    const HWND window = window_;
    switch (message) {
    case WM_COMMAND: {
        const Control* c = controlOf(reinterpret_cast<HWND>(lParam));
        // A command from a menu or an accelerator has no control handle and falls through to the
        // default.
        if (!c || replacing_) break;
        const std::string_view name = c->row->name;
        switch (HIWORD(wParam)) {
        case BN_CLICKED:
            // BS_RADIOBUTTON does not check itself. It is done before the event, so a handler that
            // asks IsChecked() sees the new choice.
            if (c->row->kind == ControlKind::RadioBox) check(*c->row);
            ui::raiseEvent(events().clicked, name);
            return 0;
        // Edit boxes report their focus unasked; buttons would do so only with BS_NOTIFY, which
        // classOf() does not set.
        case EN_SETFOCUS:
            ui::raiseEvent(events().gotFocus, name);
            return 0;
        case EN_KILLFOCUS:
            ui::raiseEvent(events().lostFocus, name);
            return 0;
        default:
            break;
        }
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The control that had the focus gets it back on return.
            HWND focus = GetFocus();
            // The focus may already be empty or lie outside this window; then the earlier control
            // stays remembered.
            if (focus && IsChild(window_, focus)) remembered_ = focus;
        } else if (!HIWORD(wParam)) {
            // A high word other than 0 means the window is minimised, and then the focus is left
            // alone.
            focusFirstOrRemembered();
        }
        // Not passed on, as the default would put the focus on the frame itself.
        return 0;
    case WM_SETFOCUS:
        focusFirstOrRemembered();
        return 0;
    case WM_DPICHANGED: {
        applyDpi(HIWORD(wParam));
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        // Only the suggested position is taken; applyDpi() has set the size from the scaled client
        // area.
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_CLOSE:
        // The close button, Alt+F4, the system menu's Close and Esc.
        if (closeRequested()) DestroyWindow(window_);
        // A refused request ends here too, because the default procedure would destroy the window.
        return 0;
    case WM_QUERYENDSESSION:
        // The end of the desktop session asks like a close request; false
        // refuses it.
        return sessionEnding() ? TRUE : FALSE;
    case WM_ENDSESSION:
        // wParam is 0 when the session goes on after all. No second question is asked, since
        // WM_QUERYENDSESSION has already put it.
        if (wParam) DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        // The object outlives its window: from here messages no longer reach it, the name lookups
        // give null and the destructor does not destroy the window again.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        window_ = nullptr;
        controls_.clear();
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace winui
