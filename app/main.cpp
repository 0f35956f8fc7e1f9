// The desktop program: start-up, the main window, the message loop.
//
// It takes no command line: the toolkit is handed only the program name. The
// one file it reads is the user's settings file, for the status service the
// snippets name.
#include "app/running_program.h"
#include "app/snippet_settings.h"
#include "core/program_values.h"
#include "core/settings.h"
#include "qt/font_family.h"
#include "qt/qt_desktop_services.h"

#include <QApplication>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Without a display the toolkit would abort; let it fall back to a platform
// that needs none, so the failure can be reported like any other.
void allowStartWithoutDisplay() {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb;wayland;minimal", 1);
}

// The toolkit's own start-up chatter is held back until it is clear whether a
// display was found: without one, the user gets one clear line instead.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void holdMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    heldMessages.emplace_back(type, message);
}

} // namespace

int main(int argc, char** argv) {
    // The first caption the window lays out makes the toolkit read the font
    // configuration and font lists, the largest single cost of start-up. A
    // second thread reads them while the toolkit connects to the display, and
    // the window is built once they are there. It also finds the installed
    // family the toolkit's default font name stands for (qt/font_family.h).
    QString defaultFamily;
    std::thread fonts([&defaultFamily] {
        FcInit();
        defaultFamily = qtui::matchedFontFamily(QString::fromLatin1(qtui::kToolkitDefaultFamily));
    });
    // Snippets of megabytes come and go. Allocations from this size on are
    // mapped and unmapped by themselves, so their memory goes back to the
    // system once freed; by default the allocator raises this threshold after
    // the first large block is freed and then keeps such blocks in its heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    allowStartWithoutDisplay();
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("zembrolt"), nullptr};
    const QtMessageHandler defaultHandler = qInstallMessageHandler(holdMessage);
    QApplication application(qtArgc, qtArgv);
    qInstallMessageHandler(defaultHandler);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(core::settings::kApplicationId));
    if (QGuiApplication::platformName() == QLatin1String("minimal")) {
        std::cerr << "zembrolt: " << ui::kLoadFailedMessage << " (no display)\n";
        fonts.join();
        FcFini(); // no window took the configuration over
        return -1;
    }
    for (const auto& [type, message] : heldMessages)
        if (defaultHandler) defaultHandler(type, QMessageLogContext(), message);

    fonts.join();
    qtui::nameApplicationFontFamily(defaultFamily);
    // The toolkit's list of the installed fonts is built on a helper thread
    // while the settings are read and the window's controls are created; the
    // first caption waits for it.
    std::jthread fontList([] { QFontDatabase::families(); });

    // The program-wide values exist before the window's first event.
    core::ProgramValues& values = core::programValues();
    const core::SettingsChoice settings =
        app::readSnippetSettings(app::userSettingsPath(), core::builtInServiceProfile());
    qtui::QtDesktopServices services;
    const std::unique_ptr<app::RunningProgram> program =
        app::startProgram(values, services, std::string(core::settings::kClosingPage), settings);
    if (!program) return -1;
    return program->exec();
}
