#include "app/running_program.h"

#include "qt/clipboard_handover.h"

#include <QApplication>
#include <QSessionManager>

#include <utility>

namespace app {

RunningProgram::RunningProgram(core::ProgramValues& values, ui::DesktopServices& desktop, std::string closingPage)
    : window_(new qtui::MainWindow()), program_(*window_, values.generator, desktop, std::move(closingPage)) {
    // The end of the desktop session asks the window like a close request;
    // a verdict of false refuses it.
    sessionEnd_ = QObject::connect(qApp, &QGuiApplication::commitDataRequest, [this](QSessionManager& manager) {
        if (!window_ || window_->endSession()) return;
        if (manager.allowsInteraction()) {
            manager.cancel();
            manager.release();
        }
    });
}

// The actions the window's events call go with this object: the window goes first.
RunningProgram::~RunningProgram() {
    QObject::disconnect(sessionEnd_);
    delete window_;
}

int RunningProgram::exec() {
    const int status = QApplication::exec();
    // The snippet just copied stays pasteable after the program ends.
    qtui::keepClipboardAfterExit();
    return status;
}

std::unique_ptr<RunningProgram> startProgram(core::ProgramValues& values, ui::DesktopServices& desktop,
                                             std::string closingPage,
                                             const std::optional<core::SettingsChoice>& settings) {
    auto program = std::make_unique<RunningProgram>(values, desktop, std::move(closingPage));
    const bool started = settings ? program->program().start(*settings) : program->program().start();
    if (!started) return nullptr;
    return program;
}

} // namespace app
