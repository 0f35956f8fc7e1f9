#include "ui/window_program.h"

#include <utility>

namespace ui {

WindowProgram::WindowProgram(MainWindowBase& window, snippets::SnippetGenerator& generator,
                             DesktopServices& desktop, std::string closingPage)
    : window_(window), desktop_(desktop), actions_(window, generator, desktop, std::move(closingPage)) {
    window_.setEvents(actions_.events());
}

bool WindowProgram::start(std::string_view settingsWarning) {
    if (!window_.Load()) {
        desktop_.ShowStartFailure(kErrorTitle, kLoadFailedMessage);
        return false;
    }
    if (!settingsWarning.empty())
        desktop_.ShowTimedNotice(std::string(kSettingsWarningLead) + "\n" + std::string(settingsWarning));
    return true;
}

} // namespace ui
