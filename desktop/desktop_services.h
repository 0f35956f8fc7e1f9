// The desktop services the window's actions use: opening a web address with
// the user's default handler, and a message box that closes by itself.
#pragma once

#include "textconv/text.h"

namespace desktop {

struct NoticeOptions {
    int style = 0;               // 0: one OK button, no icon
    const char* titleUtf8 = "提示";
    int timeoutMs = 5000;
};

class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // Hands the address to the default browser; failures are not reported.
    virtual void OpenWebAddress(const textconv::Text& address) = 0;
    // Shows " message " modally over the active window until the user closes
    // it or the timeout passes; returns 0 when the user closed it, and
    // kTimedOutResult - 1 (qt_desktop_services.h) when the timeout did.
    virtual int ShowTimedNotice(const textconv::Text& message, const NoticeOptions& options = {}) = 0;
};

} // namespace desktop
