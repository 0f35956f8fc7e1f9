// The window program on Windows: start-up, the main window, the message loop.
//
// It takes no command line. The one file it reads is the user's settings
// file, for the status service the snippets name.
#include "app/win32/snippet_settings.h"
#include "core/program_values.h"
#include "core/settings.h"
#include "ui/window_program.h"
#include "win32/main_window.h"
#include "win32/message_loop.h"
#include "win32/win32_desktop_services.h"

#include <windows.h>

#include <commctrl.h>
#include <gdiplus.h>
#include <objbase.h>

namespace {

// What the process needs from Windows before a window: COM for the shell's
// open verb, the common controls in their themed version, and GDI+ for the
// badges. Undone in reverse when the program ends.
class PlatformServices {
public:
    PlatformServices() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        const Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr);
    }
    ~PlatformServices() {
        Gdiplus::GdiplusShutdown(gdiplus_);
        CoUninitialize();
    }
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

private:
    ULONG_PTR gdiplus_ = 0;
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const PlatformServices platform;

    // The program-wide values exist before the window's first event.
    core::ProgramValues& values = core::programValues();
    const core::SettingsChoice settings =
        app::readSnippetSettings(app::userSettingsPath(), core::builtInServiceProfile());
    winui::Win32DesktopServices services;
    winui::MainWindow window(instance);
    ui::WindowProgram program(window, values.generator, services, std::string(core::settings::kClosingPage));
    if (!program.start(settings)) return -1;
    services.setClipboardOwner(window.handle());
    return winui::runMessageLoop(window);
}
