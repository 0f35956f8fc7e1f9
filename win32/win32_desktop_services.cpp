#include "win32/win32_desktop_services.h"

#include "win32/wide_text.h"

#include <shellapi.h>

#include <cstring>

namespace winui {
namespace {

// The box the notice shows, caught as it is activated, and whether the
// timer closed it. One notice is open at a time: each waits for its box.
thread_local HWND noticeBox = nullptr;
thread_local HHOOK noticeHook = nullptr;

LRESULT CALLBACK catchBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && !noticeBox) noticeBox = reinterpret_cast<HWND>(wParam);
    return CallNextHookEx(noticeHook, code, wParam, lParam);
}

void CALLBACK closeNotice(HWND, UINT, UINT_PTR, DWORD) {
    if (noticeBox && IsWindow(noticeBox)) EndDialog(noticeBox, ui::kTimedOutResult);
}

} // namespace

void Win32DesktopServices::OpenWebAddress(std::string_view address) {
    // Returns at once; the browser starts by itself.
    const std::wstring file = wideFromUtf8(address);
    ShellExecuteW(nullptr, L"open", file.c_str(), L"", L"", SW_SHOWNORMAL);
}

int Win32DesktopServices::ShowTimedNotice(std::string_view message, const ui::NoticeOptions& options) {
    HWND owner = GetActiveWindow();
    const std::wstring text = wideFromUtf8(ui::noticeBoxText(message));
    const std::wstring title = wideFromUtf8(options.titleUtf8);
    noticeBox = nullptr;
    noticeHook = SetWindowsHookExW(WH_CBT, catchBox, nullptr, GetCurrentThreadId());
    // A thread timer: the box's own modal loop dispatches it.
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(options.timeoutMs), closeNotice);
    const int result = MessageBoxW(owner, text.c_str(), title.c_str(), static_cast<UINT>(options.style));
    KillTimer(nullptr, timer);
    if (noticeHook) UnhookWindowsHookEx(noticeHook);
    noticeHook = nullptr;
    noticeBox = nullptr;
    // The box's answer less one: the user's OK gives 0, the timeout 31999.
    return result - 1;
}

void Win32DesktopServices::PutOnClipboard(std::string_view text) {
    if (!OpenClipboard(clipboardOwner_)) return;
    EmptyClipboard();
    const std::wstring wide = wideFromUtf8(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    // Zero-filled, so the text ends with its terminating zero.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)) {
        if (void* data = GlobalLock(block)) {
            std::memcpy(data, wide.data(), wide.size() * sizeof(wchar_t));
            GlobalUnlock(block);
            if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

void Win32DesktopServices::ShowStartFailure(std::string_view title, std::string_view message) {
    MessageBoxW(nullptr, wideFromUtf8(message).c_str(), wideFromUtf8(title).c_str(), MB_OK | MB_ICONERROR);
}

} // namespace winui
