// What every front end's main window shares beyond its controls: Load, the
// verdict on a close request, the end of the desktop session, and the edit
// boxes' selections. The rules are written here once; a front end supplies
// the steps on its toolkit.
#pragma once

#include "ui/edit_selection.h"
#include "ui/window_controls.h"

#include <map>
#include <string>
#include <utility>

namespace ui {

class MainWindowBase : public WindowControls {
public:
    MainWindowBase();

    // The stored selection of an edit box, applied at once; the box's text
    // is read once for both. A name that is no edit box changes nothing.
    void SetSelectionStart(std::string_view box, std::int32_t v) final;
    void SetSelectedCount(std::string_view box, std::int32_t v) final;
    // An edit box's stored selection; nullptr for a name that is no box.
    const EditSelection* selectionOf(std::string_view box) const;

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

    // An edit box's text in the toolkit's UTF-16 units.
    virtual std::u16string boxUnits(std::string_view box) const = 0;
    // Selects the units [from, to) of an edit box, the caret at `to`, and
    // scrolls the caret into view.
    virtual void selectUnits(std::string_view box, UnitRange range) = 0;

private:
    template <class Change>
    void changeSelection(std::string_view box, Change change);

    WindowEvents events_;
    std::map<std::string, EditSelection, std::less<>> selections_; // one per edit box of the control table
    bool closeApproved_ = false;
};

} // namespace ui
