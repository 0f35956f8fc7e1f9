#include "ui/window_program.h"

#include <cstdio>
#include <utility>

namespace ui {

WindowProgram::WindowProgram(MainWindowBase& window, snippets::SnippetGenerator& generator,
                             DesktopServices& desktop, std::string closingPage)
    : window_(window), generator_(generator), desktop_(desktop),
      actions_(window, generator, desktop, std::move(closingPage)) {
    window_.setEvents(actions_.events());
}

bool WindowProgram::start(const core::SettingsChoice& settings) {
    generator_.setProfile(settings.profile);
    if (!settings.warning.empty()) {
        // Through stdio, not a stream: the page's build carries no iostreams.
        // Flushed at once, as a stream would be: Windows' C runtime buffers
        // a redirected stderr, and the line belongs there as the window comes.
        const std::string line = "zembrolt: " + settings.warning + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    if (!window_.Load()) {
        desktop_.ShowStartFailure(kErrorTitle, kLoadFailedMessage);
        return false;
    }
    if (!settings.warning.empty())
        desktop_.ShowTimedNotice(std::string(kSettingsWarningLead) + "\n" + settings.warning);
    return true;
}

bool WindowProgram::start() { return start({generator_.profile(), ""}); }

} // namespace ui
