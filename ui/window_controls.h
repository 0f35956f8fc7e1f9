// The main window as the actions see it: its controls addressed by name, the
// six control operations, and the events it raises. Each front end's window
// implements WindowControls on its toolkit's widgets.
//
// Texts are Unicode, in UTF-8: what the user typed, every character of it.
// Selection positions count the way those texts' lengths do, in UTF-8 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class WindowControls {
public:
    virtual ~WindowControls() = default;

    // An edit box's current content; the empty text for a name that is no box.
    virtual std::string GetText(std::string_view box) const = 0;
    // Replaces an edit box's whole content.
    virtual void SetText(std::string_view box, std::string_view text) = 0;
    // True exactly when the radio button is checked now.
    virtual bool IsChecked(std::string_view radio) const = 0;
    // Gives the control the keyboard focus; the old control's LostFocus and
    // this one's GotFocus are raised, in that order, before it returns.
    virtual void SetFocus(std::string_view control) = 0;
    // The stored selection start and count of an edit box (EditSelection),
    // applied at once.
    virtual void SetSelectionStart(std::string_view box, std::int32_t v) = 0;
    virtual void SetSelectedCount(std::string_view box, std::int32_t v) = 0;
};

// One action per event; an unbound event does nothing.
struct WindowEvents {
    std::function<void()> created;
    // No verdict (nullopt) or true lets the window close; false keeps it open.
    std::function<std::optional<bool>()> canBeClosed;
    std::map<std::string, std::function<void()>, std::less<>> clicked;
    std::map<std::string, std::function<void()>, std::less<>> gotFocus;
    std::map<std::string, std::function<void()>, std::less<>> lostFocus;
};

// Runs the action bound to `control` in `events`, if there is one.
inline void raiseEvent(const std::map<std::string, std::function<void()>, std::less<>>& events,
                       std::string_view control) {
    const auto it = events.find(control);
    if (it != events.end() && it->second) it->second();
}

} // namespace ui
