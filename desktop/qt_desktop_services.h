// The desktop services on Qt: the desktop's URL handler and a QMessageBox
// with a timer.
#pragma once

#include "desktop/desktop_services.h"

namespace desktop {

// Result code of a notice that closed by its timeout.
inline constexpr int kTimedOutResult = 32000;

class QtDesktopServices : public DesktopServices {
public:
    void OpenWebAddress(const textconv::Text& address) override;
    int ShowTimedNotice(const textconv::Text& message, const NoticeOptions& options = {}) override;
};

} // namespace desktop
