// The running window program, put together in one place: the window, the
// actions bound to its events on the program-wide values and the desktop
// services, the converter's message pump, the end of the desktop session and
// the clipboard hand-over at the end. Start-up builds it with the real
// desktop services; the window's tests build it with a recording stand-in.
#pragma once

#include "core/program_values.h"
#include "ui/desktop_services.h"
#include "textconv/text.h"
#include "qt/main_window.h"
#include "ui/window_actions.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

namespace app {

class RunningProgram {
public:
    RunningProgram(core::ProgramValues& values, ui::DesktopServices& desktop, textconv::Text closingPage);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The window, until it has closed (it goes when it closes).
    qtui::MainWindow* window() const { return window_; }
    ui::WindowActions& actions() { return actions_; }

    // Runs the message loop until the program ends, then leaves the copied
    // snippet pasteable after it; returns the loop's exit status.
    int exec();

private:
    QPointer<qtui::MainWindow> window_;
    ui::WindowActions actions_;
    QMetaObject::Connection sessionEnd_;
};

// Builds the running program and shows its window; nullptr (and no window)
// when the window cannot be loaded. Needs the application object.
std::unique_ptr<RunningProgram> startProgram(core::ProgramValues& values, ui::DesktopServices& desktop,
                                             textconv::Text closingPage);

} // namespace app
