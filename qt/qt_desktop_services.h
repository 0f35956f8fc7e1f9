// The desktop services on Qt: the desktop's URL handler, a QMessageBox with a
// timer, and the toolkit's clipboard.
#pragma once

#include "ui/desktop_services.h"

namespace qtui {

class QtDesktopServices : public ui::DesktopServices {
public:
    void OpenWebAddress(const textconv::Text& address) override;
    int ShowTimedNotice(const textconv::Text& message, const ui::NoticeOptions& options = {}) override;
    void PutOnClipboard(const textconv::Text& text) override;
};

} // namespace qtui
