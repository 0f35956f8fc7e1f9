// What every front end's main window shares beyond its controls: Load, the
// verdict on a close request, and the end of the desktop session. The rules
// are written here once; a front end supplies the steps on its toolkit.
#pragma once

#include "ui/window_controls.h"

#include <utility>

namespace ui {

class MainWindowBase : public WindowControls {
public:
    void setEvents(WindowEvents events) { events_ = std::move(events); }

    // Creates the window and its controls, raises Created and shows the
    // window activated; if it exists already, restores it when it is
    // minimised and activates it otherwise. False when the window or one of
    // its controls cannot be created.
    bool Load();

    // A request to close the window (the close button, Alt+F4, the system
    // menu's Close, Esc): raises CanBeClosed and says whether the window
    // goes. A verdict of false keeps it; no verdict or true lets it go. Once
    // the end of the session was allowed, the window goes without asking.
    bool closeRequested();

    // The desktop session is ending: raises CanBeClosed like a close
    // request. False refuses the end of the session; true allows it, and the
    // front end then closes the window.
    bool sessionEnding();

protected:
    const WindowEvents& events() const { return events_; }

    // The toolkit's steps.
    virtual bool exists() const = 0;
    virtual bool minimised() const = 0;
    virtual void restore() = 0;
    virtual void bringToFront() = 0;
    // The window and its controls, hidden; false when any cannot be made.
    virtual bool create() = 0;
    // Shows the window in its normal state, activated, the focus on the
    // first control of the focus cycle.
    virtual void showActivated() = 0;

private:
    WindowEvents events_;
    bool closeApproved_ = false;
};

} // namespace ui
