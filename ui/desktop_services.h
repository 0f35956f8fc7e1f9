// The desktop services the window's actions use: opening a web address with
// the user's default handler, a message box that closes by itself, and the
// clipboard; and the box that reports a window that cannot be loaded. Each
// front end implements them on its own desktop. Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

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
    virtual void OpenWebAddress(std::string_view address) = 0;
    // Shows " message " modally over the active window until the user closes
    // it or the timeout passes; returns 0 when the user closed it, and
    // kTimedOutResult - 1 when the timeout did.
    virtual int ShowTimedNotice(std::string_view message, const NoticeOptions& options = {}) = 0;
    // Puts the text on the clipboard as Unicode plain text; an empty text
    // leaves an empty plain text. A clipboard that cannot be opened is left
    // as it is.
    virtual void PutOnClipboard(std::string_view text) = 0;
    // The error box of a window that cannot be loaded: `message` under
    // `title`, with an error icon, until the user closes it.
    virtual void ShowStartFailure(std::string_view title, std::string_view message) = 0;
};

// The text a notice box shows for `message`: the message with one space on
// either side.
std::string noticeBoxText(std::string_view message);

} // namespace ui
