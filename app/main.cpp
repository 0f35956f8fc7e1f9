// The desktop program: start-up, the main window, the message loop.
//
// It takes no command line: the toolkit is handed only the program name. The
// one file it reads is the user's settings file, for the status service the
// snippets name.
#include "app/program_values.h"
#include "app/qt_message_pump.h"
#include "app/snippet_settings.h"
#include "desktop/clipboard_handover.h"
#include "desktop/qt_desktop_services.h"
#include "settings.h"
#include "textconv/utf8_text.h"
#include "ui/main_window.h"
#include "ui/window_actions.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSessionManager>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* kLoadFailed = "载入启动窗口失败";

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
    // the window is built once they are there.
    std::thread fonts([] { FcInit(); });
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
    QGuiApplication::setDesktopFileName(QString::fromLatin1(app::settings::kApplicationId));
    if (QGuiApplication::platformName() == QLatin1String("minimal")) {
        std::cerr << "zembrolt: " << kLoadFailed << " (no display)\n";
        fonts.join();
        FcFini(); // no window took the configuration over
        return -1;
    }
    for (const auto& [type, message] : heldMessages)
        if (defaultHandler) defaultHandler(type, QMessageLogContext(), message);

    // The program-wide values exist before the window's first event.
    app::ProgramValues& values = app::programValues();
    values.generator.setProfile(
        app::readSnippetSettings(app::userSettingsPath(), app::builtInServiceProfile(), std::cerr));
    // Long conversions let the window handle its events while they run.
    app::installQtMessagePump();

    fonts.join();

    desktop::QtDesktopServices services;
    QPointer<ui::MainWindow> window = new ui::MainWindow();
    ui::WindowActions actions(*window, values.generator, services,
                              textconv::textFromUtf8(app::settings::kClosingPage));
    window->setEvents(actions.events());
    if (!window->Load()) {
        delete window;
        QMessageBox::critical(nullptr, QString::fromUtf8("错误"), QString::fromUtf8(kLoadFailed));
        return -1;
    }

    // The end of the desktop session asks the window like a close request;
    // a verdict of false refuses it.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, [&window](QSessionManager& manager) {
        if (!window || window->sessionEnding()) return;
        if (manager.allowsInteraction()) {
            manager.cancel();
            manager.release();
        }
    });
    const int status = QApplication::exec();
    // The snippet just copied stays pasteable after the program ends.
    desktop::KeepClipboardAfterExit();
    return status;
}
