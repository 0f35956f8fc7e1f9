// The desktop services as a page has them: a new tab for a web address, a
// notice inside the page that goes by itself, and the clipboard through the
// page's script. A page cannot wait for its notice to close, so a notice
// returns at once, as if its time had run out.
#pragma once

#include "ui/desktop_services.h"

namespace webui {

class PageDesktop : public ui::DesktopServices {
public:
    void OpenWebAddress(std::string_view address) override;
    int ShowTimedNotice(std::string_view message, const ui::NoticeOptions& options = {}) override;
    void PutOnClipboard(std::string_view text) override;
    void ShowStartFailure(std::string_view title, std::string_view message) override;
};

} // namespace webui
