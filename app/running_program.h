// The running window program on Qt: the shared wiring (ui::WindowProgram:
// the window, the actions bound to its events on the program-wide values and
// the desktop services), and what only Qt needs around it: the end of the
// desktop session and the clipboard hand-over at the end. Start-up builds it
// with the real desktop services; the window's tests build it with a
// recording stand-in.
#pragma once

#include "core/program_values.h"
#include "core/service_settings.h"
#include "qt/main_window.h"
#include "ui/desktop_services.h"
#include "ui/window_program.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

namespace app {

class RunningProgram {
public:
    RunningProgram(core::ProgramValues& values, ui::DesktopServices& desktop, std::string closingPage);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The window, until it has closed (it goes when it closes).
    qtui::MainWindow* window() const { return window_; }
    ui::WindowActions& actions() { return program_.actions(); }
    ui::WindowProgram& program() { return program_; }

    // Runs the message loop until the program ends, then leaves the copied
    // snippet pasteable after it; returns the loop's exit status.
    int exec();

private:
    QPointer<qtui::MainWindow> window_;
    ui::WindowProgram program_;
    QMetaObject::Connection sessionEnd_;
};

// Builds the running program and starts it (ui::WindowProgram::start: with
// `settings` when there are any, else the generator keeps its profile);
// nullptr (and no window, the error box shown) when the window cannot be
// loaded. Needs the application object.
std::unique_ptr<RunningProgram> startProgram(core::ProgramValues& values, ui::DesktopServices& desktop,
                                             std::string closingPage,
                                             const std::optional<core::SettingsChoice>& settings = std::nullopt);

} // namespace app
