// The window program put together, the same on every front end: the actions
// bound to the window's events, the settings' choice taken, the window
// loaded, a window that cannot be loaded reported, and what start-up has to
// tell the user said once. Each front end's start-up (app/, web/) starts its
// toolkit, reads the user's settings (core/settings_file.h, with its own way
// of opening a file), makes its window and desktop services, hands them
// over, and runs its message loop.
#pragma once

#include "core/service_settings.h"
#include "snippets/snippet_generator.h"
#include "ui/desktop_services.h"
#include "ui/main_window_base.h"
#include "ui/window_actions.h"

#include <string>
#include <string_view>

namespace ui {

// The error box of a window that cannot be loaded.
inline constexpr std::string_view kErrorTitle = "错误";
inline constexpr std::string_view kLoadFailedMessage = "载入启动窗口失败";

// What the timed notice says about a settings file that was not taken whole,
// above the warning itself.
inline constexpr std::string_view kSettingsWarningLead = "设置文件有误，生成的代码改用默认设置。";

class WindowProgram {
public:
    WindowProgram(MainWindowBase& window, snippets::SnippetGenerator& generator, DesktopServices& desktop,
                  std::string closingPage);

    // Start-up's steps, in this order: the generator takes the profile the
    // settings picked; their warning, when there is one, goes to standard
    // error; the window loads with the actions bound, or gets the error box
    // and start-up ends with false; the warning is shown once in a timed
    // notice as the window appears: a window started from the desktop's menu
    // has nowhere else to say it.
    bool start(const core::SettingsChoice& settings);
    // Without a settings file: the generator keeps its profile.
    bool start();

    WindowActions& actions() { return actions_; }

private:
    MainWindowBase& window_;
    snippets::SnippetGenerator& generator_;
    DesktopServices& desktop_;
    WindowActions actions_;
};

} // namespace ui
