/*
 * Turns window events into work: events() binds each handled event to a method, which reads the
 * boxes by name, asks the generator for a result and writes it to the code box or passes it to the
 * desktop. The object keeps no state between events; what the user typed is read afresh from the
 * window each time. The hints are ordinary box content, recognised by comparing the text.
 */
#include "ui/window_actions.h"

#include "core/program_texts.h"
#include "ui/control_table.h"

namespace ui {

WindowActions::WindowActions(WindowControls& window, snippets::SnippetGenerator& generator,
                             DesktopServices& desktop, std::string closingPage)
    : window_(window), generator_(generator), desktop_(desktop), closingPage_(std::move(closingPage)) {}

// The lambdas capture this, so the object must outlive the window's use of the returned events, as
// must the window, generator and desktop it refers to.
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

std::optional<std::string> WindowActions::accountOrNotice() {
    std::string account = window_.GetText(names::kAccountBox);
    if (!account.empty()) return account;
    desktop_.ShowTimedNotice(core::kEmptyAccountMessage);
    return std::nullopt;
}

void WindowActions::GenerateWebCode() {
    // Without an account the method stops here, and the code box keeps what it held before.
    const auto account = accountOrNotice();
    if (!account) return;
    const std::string hover = window_.GetText(names::kHoverBox);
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
    // -1 selects the whole text, start 0 and count the text's length, which
    // the box knows without handing its text over once more.
    window_.SetSelectedCount(names::kCodeBox, -1);
}

void WindowActions::OpenChat() {
    const std::string account = window_.GetText(names::kAccountBox);
    // Unlike the generating actions, this one ends silently on an empty account.
    if (account.empty()) return;
    const std::string address = generator_.MakeChatAddress(account);
    // The finished address is measured, not the account: 900 bytes still open, 901 bring the
    // notice and open nothing.
    if (address.size() > kLongestChatAddress) {
        desktop_.ShowTimedNotice(core::kAccountTooLongForChatMessage);
        return;
    }
    desktop_.OpenWebAddress(address);
}

void WindowActions::ClearHoverHint() {
    // The whole content must equal the hint; a text that differs by one character counts as the
    // user's and stays.
    if (window_.GetText(names::kHoverBox) == kHoverHint) window_.SetText(names::kHoverBox, "");
}

void WindowActions::RestoreHoverHint() {
    if (window_.GetText(names::kHoverBox).empty()) window_.SetText(names::kHoverBox, kHoverHint);
}

// No lost-focus action is bound for this box, so once cleared it stays empty until something is
// typed.
void WindowActions::ClearAccountHint() {
    if (window_.GetText(names::kAccountBox) == kAccountHint) window_.SetText(names::kAccountBox, "");
}

std::optional<bool> WindowActions::OpenClosingPage() {
    // The page opens on each run of this action, and the empty result leaves the window free to
    // close.
    desktop_.OpenWebAddress(closingPage_);
    return std::nullopt;
}

} // namespace ui
