#include "ui/main_window_base.h"

namespace ui {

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
    return !events_.canBeClosed || events_.canBeClosed() != false;
}

bool MainWindowBase::sessionEnding() {
    if (events_.canBeClosed && events_.canBeClosed() == false) return false;
    closeApproved_ = true;
    return true;
}

} // namespace ui
