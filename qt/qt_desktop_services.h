// The desktop services on Qt: the desktop's URL handler, a QMessageBox with a
// timer, and the toolkit's clipboard.
#pragma once

#include "ui/desktop_services.h"

namespace qtui {

class QtDesktopServices : public ui::DesktopServices {
public:
    void OpenWebAddress(std::string_view address) override;
    int ShowTimedNotice(std::string_view message, const ui::NoticeOptions& options = {}) override;
    void PutOnClipboard(std::string_view text) override;
    void ShowStartFailure(std::string_view title, std::string_view message) override;
};

} // namespace qtui
