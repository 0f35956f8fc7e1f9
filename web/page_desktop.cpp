#include "web/page_desktop.h"

#include "web/page_bridge.h"

namespace webui {

void PageDesktop::OpenWebAddress(std::string_view address) {
    // The web has no closing page: the window's closing page is empty here.
    if (!address.empty()) page::openInNewTab(address);
}

int PageDesktop::ShowTimedNotice(std::string_view message, const ui::NoticeOptions& options) {
    page::showNotice(options.titleUtf8, message, options.timeoutMs);
    return ui::kTimedOutResult - 1;
}

void PageDesktop::PutOnClipboard(std::string_view text) { page::putOnClipboard(text); }

void PageDesktop::ShowStartFailure(std::string_view title, std::string_view message) {
    page::showFailure(title, message);
}

} // namespace webui
