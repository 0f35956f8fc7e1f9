/*
 * Decides what a key press does, apart from any toolkit. windowKey maps key, modifiers and focused
 * control to an outcome without side effects; pressKey carries that outcome out on a
 * KeyboardTarget. Focus moves and radio steps both walk lists of control table rows sorted by
 * focus number, wrapping at the ends. The lists are built on first use and kept, so they rely on
 * the table staying unchanged.
 */
#include "ui/window_keys.h"

#include <algorithm>

namespace ui {
namespace {

using Action = KeyOutcome::Action;

// Rows whose focus number is 0 or less are left out. With anyKind true, the value of only has no
// effect.
std::vector<const ControlRow*> rowsInFocusOrder(ControlKind only, bool anyKind) {
    std::vector<const ControlRow*> rows;
    for (const ControlRow& row : kControls)
        if (row.focus > 0 && (anyKind || row.kind == only)) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](const ControlRow* a, const ControlRow* b) { return a->focus < b->focus; });
    return rows;
}

// The remainder of a negative number is negative in C++, hence the second step: for at -1 and n 5,
// -1 % 5 is -1, plus 5 is 4, and 4 % 5 stays 4. n must not be 0.
std::size_t wrap(std::ptrdiff_t at, std::size_t n) {
    const auto size = static_cast<std::ptrdiff_t>(n);
    return static_cast<std::size_t>(((at % size) + size) % size);
}

} // namespace

const ControlRow* controlNamed(std::string_view name) {
    for (const ControlRow& row : kControls)
        if (row.name == name) return &row;
    return nullptr;
}

KeyOutcome windowKey(Key key, Modifiers modifiers, const ControlRow& focused) {
    const bool plain = !modifiers.ctrl && !modifiers.shift && !modifiers.alt;
    switch (key) {
    case Key::Tab:
        // Never a tab character, not even in the code box.
        return {Action::MoveFocus, modifiers.shift ? -1 : 1};
    case Key::Escape:
        // Escape with a modifier held is passed on, not treated as a close.
        return plain ? KeyOutcome{Action::Close} : KeyOutcome{};
    case Key::Enter:
        // Only the code box takes Enter: it starts a new line there. The
        // window has no default button, and the focus stays.
        return focused.name == names::kCodeBox ? KeyOutcome{} : KeyOutcome{Action::Swallow};
    case Key::F1:
        return {Action::Swallow};
    case Key::Left:
    case Key::Up:
    case Key::Right:
    case Key::Down:
        // Arrows walk the radio buttons, checking the one they land on; a
        // push button ignores them rather than moving the focus.
        if (focused.kind == ControlKind::RadioBox)
            return {Action::CheckRadio, key == Key::Left || key == Key::Up ? -1 : 1};
        if (focused.kind == ControlKind::Button) return {Action::Swallow};
        return {};
    case Key::Other:
        return {};
    }
    return {};
}

// True means the key is used up and the toolkit must not process it further; false leaves it to
// the control's own handling.
bool pressKey(Key key, Modifiers modifiers, const ControlRow& focused, KeyboardTarget& target) {
    const KeyOutcome outcome = windowKey(key, modifiers, focused);
    switch (outcome.action) {
    case Action::PassOn:
        return false;
    case Action::Swallow:
        return true;
    case Action::MoveFocus:
        moveFocus(focused.name, outcome.step, target);
        return true;
    case Action::Close:
        target.requestClose();
        return true;
    case Action::CheckRadio: {
        const ControlRow& radio = radioNeighbour(focused.name, outcome.step);
        target.check(radio);
        // The radio button is checked before it gets the focus. Step 0 marks a focus change that
        // did not come from walking the cycle.
        target.focus(radio, 0);
        return true;
    }
    }
    return false;
}

void moveFocus(std::string_view from, int step, KeyboardTarget& target) {
    // When no control can take the focus, it stays where it is.
    if (const ControlRow* next = focusNeighbour(from, step, [&](const ControlRow& r) { return target.canFocus(r); }))
        target.focus(*next, step);
}

const std::vector<const ControlRow*>& focusCycle() {
    static const std::vector<const ControlRow*> cycle = rowsInFocusOrder(ControlKind::Button, true);
    return cycle;
}

const ControlRow* focusNeighbour(std::string_view from, int step,
                                 const std::function<bool(const ControlRow&)>& available) {
    const auto& cycle = focusCycle();
    const std::size_t n = cycle.size();
    auto at = static_cast<std::ptrdiff_t>(
        std::find_if(cycle.begin(), cycle.end(), [&](const ControlRow* r) { return r->name == from; }) -
        cycle.begin());
    // A name outside the cycle starts so that the first step lands on an end: forward goes from -1
    // to 0, backward from 0 to -1, which wraps to n - 1.
    if (at == static_cast<std::ptrdiff_t>(n)) at = step > 0 ? -1 : 0;
    // With steps of 1 or -1, n tries visit each row once and end on the starting control, so it is
    // returned if it is the only one available. The bound also ends the search when none is.
    for (std::size_t tries = 0; tries < n; ++tries) {
        at = static_cast<std::ptrdiff_t>(wrap(at + step, n));
        const ControlRow* row = cycle[static_cast<std::size_t>(at)];
        if (available(*row)) return row;
    }
    return nullptr;
}

// The name must be that of a radio button in the focus order. Stepping wraps, so with three of
// them, 1 from index 2 gives index 0.
const ControlRow& radioNeighbour(std::string_view from, int step) {
    static const std::vector<const ControlRow*> radios = rowsInFocusOrder(ControlKind::RadioBox, false);
    const auto at = std::find_if(radios.begin(), radios.end(), [&](const ControlRow* r) { return r->name == from; }) -
                    radios.begin();
    return *radios[wrap(at + step, radios.size())];
}

} // namespace ui
