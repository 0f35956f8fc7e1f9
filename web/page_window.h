// The main window as a web page: the 19 controls of ui/control_table.h as the
// page's elements (built by web/page/window.js from controlTableJson()), the
// control operations the actions use, and the events the page raises. The
// keyboard and the focus cycle follow ui/window_keys.h, as in the other
// front ends.
#pragma once

#include "ui/main_window_base.h"
#include "ui/window_keys.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace webui {

class PageWindow : public ui::MainWindowBase, private ui::KeyboardTarget {
public:
    // The control operations.
    std::string GetText(std::string_view box) const override;
    void SetText(std::string_view box, std::string_view text) override;
    bool IsChecked(std::string_view radio) const override;
    void SetFocus(std::string_view control) override;

    // What the page reports.
    void clicked(std::string_view control);
    void focusIn(std::string_view control);
    void focusOut(std::string_view control);
    // A key pressed in `focused`: true when the window takes it and the
    // element must not see it.
    bool keyDown(ui::Key key, ui::Modifiers modifiers, std::string_view focused);

private:
    // A page is always there and never minimised.
    bool exists() const override { return created_; }
    bool minimised() const override { return false; }
    void restore() override {}
    void bringToFront() override {}
    bool create() override;
    void showActivated() override;

    bool canFocus(const ui::ControlRow& row) const override;
    void focus(const ui::ControlRow& row, int step) override;
    void check(const ui::ControlRow& radio) override;
    // A page cannot close itself: the request gets its verdict (the actions
    // see it as on the desktop) and the page stays.
    void requestClose() override { closeRequested(); }

    // The edit boxes' text and selection (ui::MainWindowBase).
    std::u16string boxUnits(std::string_view box) const override;
    void selectUnits(std::string_view box, ui::UnitRange range) override;

    // A box's text, read from the page once in a user's action and kept
    // until the action ends: its text changes in an action only through
    // SetText. A copy asks for the code box's text three times.
    struct Read {
        std::string text;
        std::optional<std::u16string> units; // once asked for
    };
    Read& read(std::string_view box) const;
    // Runs what the page reported as one action.
    template <class Action>
    auto act(Action action);

    bool created_ = false;
    int acting_ = 0; // the actions running, one inside another when one moves the focus
    mutable std::map<std::string, Read, std::less<>> read_;
};

// The control table as JSON for the page's script: the title, the client
// size, and per control its name, kind, place, text, focus order, accessible
// name, and for a badge its pictures.
std::string controlTableJson();

} // namespace webui
