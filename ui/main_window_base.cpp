/*
 * Handles opening, closing and selections for a window whose widgets sit behind virtual steps.
 * Load creates the window, raises Created and only then shows it. Both selection setters go
 * through changeSelection, which updates the stored EditSelection and hands the resulting range to
 * the toolkit. closeApproved_ links the end of the session to the close request that follows it.
 */
#include "ui/main_window_base.h"

#include "ui/control_table.h"

namespace ui {

MainWindowBase::MainWindowBase() {
    for (const ControlRow& row : kControls)
        if (row.kind == ControlKind::EditBox) selections_.emplace(std::string(row.name), EditSelection());
}

template <class Change>
void MainWindowBase::changeSelection(std::string_view box, Change change) {
    const auto it = selections_.find(box);
    if (it == selections_.end()) return;
    const std::u16string units = boxUnits(box);
    change(it->second, units);
    selectUnits(box, it->second.units(units));
}

void MainWindowBase::SetSelectionStart(std::string_view box, std::int32_t v) {
    changeSelection(box, [v](EditSelection& s, std::u16string_view units) { s.setStart(v, units); });
}

void MainWindowBase::SetSelectedCount(std::string_view box, std::int32_t v) {
    changeSelection(box, [v](EditSelection& s, std::u16string_view units) { s.setCount(v, units); });
}

const EditSelection* MainWindowBase::selectionOf(std::string_view box) const {
    const auto it = selections_.find(box);
    return it == selections_.end() ? nullptr : &it->second;
}

bool MainWindowBase::Load() {
    if (exists()) {
        if (minimised()) {
            restore();
        } else {
            bringToFront();
        }
        return true;
    }
    if (!create()) return false;
    if (events_.created) events_.created();
    showActivated();
    return true;
}

bool MainWindowBase::closeRequested() {
    if (closeApproved_) return true;
    // An empty optional compares unequal to false, so no verdict closes the window just as true
    // does.
    return !events_.canBeClosed || events_.canBeClosed() != false;
}

bool MainWindowBase::sessionEnding() {
    if (events_.canBeClosed && events_.canBeClosed() == false) return false;
    // Set only once the action has not refused, so the close that follows passes closeRequested
    // without running the action again.
    closeApproved_ = true;
    return true;
}

} // namespace ui
