// What the main window does with a key before the focused control sees it,
// and the focus cycle: the window's keyboard, decided once for every front
// end. A front end maps its toolkit's key to Key, asks windowKey, and carries
// the answer out on its widgets.
#pragma once

#include "ui/control_table.h"

#include <functional>
#include <string_view>
#include <vector>

namespace ui {

enum class Key { Tab, Escape, Enter, F1, Left, Up, Right, Down, Other };

struct Modifiers {
    bool ctrl = false, shift = false, alt = false;
};

struct KeyOutcome {
    enum class Action {
        PassOn,     // the focused control handles the key as usual
        Swallow,    // nothing happens
        MoveFocus,  // the focus moves by `step` along the focus cycle
        Close,      // a close request, like the close button
        CheckRadio, // the radio `step` away in the cycle's radio order is checked and focused
    };
    Action action = Action::PassOn;
    int step = 0;
    friend bool operator==(const KeyOutcome&, const KeyOutcome&) = default;
};

// The outcome of `key` pressed while `focused` (a row of kControls) has the
// focus.
KeyOutcome windowKey(Key key, Modifiers modifiers, const ControlRow& focused);

// What a front end's window does for the keyboard, on its own widgets.
class KeyboardTarget {
public:
    virtual ~KeyboardTarget() = default;
    // Whether the control can take the focus now: visible and enabled.
    virtual bool canFocus(const ControlRow& control) const = 0;
    // Gives the control the focus; `step` is the direction Tab moved it in
    // (0: not by Tab).
    virtual void focus(const ControlRow& control, int step) = 0;
    // Checks the radio button; the other one unchecks.
    virtual void check(const ControlRow& radio) = 0;
    // A close request, as the close button makes one.
    virtual void requestClose() = 0;
};

// Carries out on `target` what the window does with `key` pressed while
// `focused` has the focus; true when the key is taken, and the control must
// not see it.
bool pressKey(Key key, Modifiers modifiers, const ControlRow& focused, KeyboardTarget& target);

// Moves the focus `step` places along the cycle from the control named
// `from` (or from none), to the next control that can take it.
void moveFocus(std::string_view from, int step, KeyboardTarget& target);

// The controls that take the focus, in the order of the cycle.
const std::vector<const ControlRow*>& focusCycle();

// The control `step` places from `from` along the focus cycle, wrapping
// around, skipping controls that `available` rejects (hidden or disabled
// ones); from a control outside the cycle a step forward gives the first.
// nullptr when no control is available.
const ControlRow* focusNeighbour(std::string_view from, int step,
                                 const std::function<bool(const ControlRow&)>& available);

// The radio button `step` places from `from` among the radio buttons, in
// focus order, wrapping around.
const ControlRow& radioNeighbour(std::string_view from, int step);

// The row of kControls named `name`, or nullptr.
const ControlRow* controlNamed(std::string_view name);

} // namespace ui
