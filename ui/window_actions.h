// The actions bound to the main window's events: generating snippets into the
// code box, copying it, opening a chat, the input hints of two boxes and the
// closing page. They reach the controls only through the control operations.
#pragma once

#include "desktop/desktop_services.h"
#include "snippets/snippet_generator.h"
#include "textconv/text.h"
#include "ui/main_window.h"

namespace ui {

class WindowActions {
public:
    WindowActions(MainWindow& window, snippets::SnippetGenerator& generator,
                  desktop::DesktopServices& desktop, textconv::Text closingPage);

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
    std::optional<textconv::Text> accountOrNotice();

    MainWindow& window_;
    snippets::SnippetGenerator& generator_;
    desktop::DesktopServices& desktop_;
    textconv::Text closingPage_;
};

// Puts code page 936 text on the clipboard as plain text (Unicode on this
// desktop); an empty text leaves an empty plain text.
void putOnClipboard(const textconv::Text& text);

} // namespace ui
