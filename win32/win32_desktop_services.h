// The desktop services on Win32: the shell's open verb, a message box that a
// timer of our own closes (MessageBoxTimeout's timeout is not honoured
// everywhere), and the clipboard's Unicode text.
#pragma once

#include "ui/desktop_services.h"

#include <windows.h>

namespace winui {

class Win32DesktopServices : public ui::DesktopServices {
public:
    void OpenWebAddress(const textconv::Text& address) override;
    int ShowTimedNotice(const textconv::Text& message, const ui::NoticeOptions& options = {}) override;
    void PutOnClipboard(const textconv::Text& text) override;

    // The window the clipboard's data belongs to: Windows takes no data on a
    // clipboard that has no owner.
    void setClipboardOwner(HWND owner) { clipboardOwner_ = owner; }

private:
    HWND clipboardOwner_ = nullptr;
};

} // namespace winui
