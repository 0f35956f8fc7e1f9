// The desktop services the window's actions use: opening a web address with
// the user's default handler, a message box that closes by itself, and the
// clipboard. Each front end implements them on its own desktop.
#pragma once

#include "textconv/text.h"

namespace ui {

struct NoticeOptions {
    int style = 0;               // 0: one OK button, no icon
    const char* titleUtf8 = "提示";
    int timeoutMs = 5000;
};

// Result code of a notice that closed by its timeout.
inline constexpr int kTimedOutResult = 32000;

class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // Hands the address to the default browser; failures are not reported.
    virtual void OpenWebAddress(const textconv::Text& address) = 0;
    // Shows " message " modally over the active window until the user closes
    // it or the timeout passes; returns 0 when the user closed it, and
    // kTimedOutResult - 1 when the timeout did.
    virtual int ShowTimedNotice(const textconv::Text& message, const NoticeOptions& options = {}) = 0;
    // Puts code page 936 text on the clipboard as plain text (Unicode on
    // today's desktops); an empty text leaves an empty plain text. A
    // clipboard that cannot be opened is left as it is.
    virtual void PutOnClipboard(const textconv::Text& text) = 0;
};

// The text a notice box shows for `message`: the message with one space on
// either side.
textconv::Text noticeBoxText(const textconv::Text& message);

} // namespace ui
