// The DPI the window is laid out for and the calls that take one. The
// per-monitor ones came with Windows 10 1607 (GetDpiForMonitor with 8.1), so
// they are looked up at run time and the programs still start on Windows 7
// SP1. There the window is system-DPI aware (the manifest's dpiAware) and the
// system's DPI with the calls that know no other stands in for them.
#pragma once

#include <windows.h>

namespace winui {

// The newer functions this Windows has; a missing one stays null.
struct DpiFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    HRESULT(WINAPI* getDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
    BOOL(WINAPI* systemParametersInfoForDpi)(UINT, UINT, PVOID, UINT, UINT) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;

    static DpiFunctions lookUp();
};

class DpiCalls {
public:
    explicit DpiCalls(DpiFunctions functions = DpiFunctions::lookUp()) : f_(functions) {}

    // The DPI of the monitor the window is on (96 = 100 %).
    UINT forWindow(HWND window) const;
    // The font of message boxes at DPI; false when the system gives none.
    bool messageFont(UINT dpi, LOGFONTW& font) const;
    // RECT, a client area, grown to the outer rectangle of a window of these styles.
    void adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) const;

private:
    DpiFunctions f_;
};

} // namespace winui
