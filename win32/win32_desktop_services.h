// The desktop services on Win32: the shell's open verb, a message box that a
// timer of our own closes (MessageBoxTimeout's timeout is not honoured
// everywhere), and the clipboard's Unicode text.
#pragma once

#include "ui/desktop_services.h"

#include <windows.h>

namespace winui {

class Win32DesktopServices : public ui::DesktopServices {
public:
    void OpenWebAddress(std::string_view address) override;
    int ShowTimedNotice(std::string_view message, const ui::NoticeOptions& options = {}) override;
    void PutOnClipboard(std::string_view text) override;
    void ShowStartFailure(std::string_view title, std::string_view message) override;

    // The window the clipboard's data belongs to: Windows takes no data on a
    // clipboard that has no owner.
    void setClipboardOwner(HWND owner) { clipboardOwner_ = owner; }

private:
    HWND clipboardOwner_ = nullptr;
};

} // namespace winui
