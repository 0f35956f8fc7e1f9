// The actions bound to the main window's events: generating snippets into the
// code box, copying it, opening a chat, the input hints of two boxes and the
// closing page. They reach the controls only through the control operations
// and the desktop only through its services, so every front end runs these.
#pragma once

#include "snippets/snippet_generator.h"
#include "ui/desktop_services.h"
#include "ui/window_controls.h"

#include <cstddef>
#include <optional>
#include <string>

namespace ui {

// The longest chat address handed to the desktop's open verb. The Windows
// shell garbles addresses from about 985 characters and faults from about
// 1,000 (under wine; real Windows stops near 2,048). A Chinese character
// percent-encodes to 9, its UTF-8 bytes, so 900 still holds 95 of them.
inline constexpr std::size_t kLongestChatAddress = 900;

class WindowActions {
public:
    WindowActions(WindowControls& window, snippets::SnippetGenerator& generator, DesktopServices& desktop,
                  std::string closingPage);

    // One action per handled event.
    WindowEvents events();

    void GenerateWebCode();
    void GenerateForumCode();
    void CopyCode();
    void OpenChat();
    void ClearHoverHint();
    void RestoreHoverHint();
    void ClearAccountHint();
    std::optional<bool> OpenClosingPage();

private:
    // The account, or nothing after telling the user to type one.
    std::optional<std::string> accountOrNotice();

    WindowControls& window_;
    snippets::SnippetGenerator& generator_;
    DesktopServices& desktop_;
    std::string closingPage_;
};

} // namespace ui
