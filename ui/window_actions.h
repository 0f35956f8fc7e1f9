// The actions bound to the main window's events: generating snippets into the
// code box, copying it, opening a chat, the input hints of two boxes and the
// closing page. They reach the controls only through the control operations
// and the desktop only through its services, so every front end runs these.
#pragma once

#include "snippets/snippet_generator.h"
#include "ui/desktop_services.h"
#include "ui/window_controls.h"

#include <optional>
#include <string>

namespace ui {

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
