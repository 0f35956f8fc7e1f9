#include "win32/dpi_calls.h"

namespace winui {
namespace {

constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

template <typename Function>
void lookUpIn(HMODULE module, const char* name, Function& function) {
    if (module) function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The DPI every window of a system-DPI-aware program is laid out for.
UINT systemDpi(HWND window) {
    HDC dc = GetDC(window);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc) ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

} // namespace

DpiFunctions DpiFunctions::lookUp() {
    DpiFunctions f;
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    lookUpIn(user32, "GetDpiForWindow", f.getDpiForWindow);
    lookUpIn(user32, "SystemParametersInfoForDpi", f.systemParametersInfoForDpi);
    lookUpIn(user32, "AdjustWindowRectExForDpi", f.adjustWindowRectExForDpi);
    if (!f.getDpiForWindow) {
        // Windows 8.1 knows each monitor's DPI only through shcore, loaded from
        // the system folder alone (a flag Windows 7 may not know: then it is 7).
        lookUpIn(LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "GetDpiForMonitor",
                 f.getDpiForMonitor);
    }
    return f;
}

UINT DpiCalls::forWindow(HWND window) const {
    if (f_.getDpiForWindow) {
        if (const UINT dpi = f_.getDpiForWindow(window)) return dpi;
    }
    UINT x = 0, y = 0;
    if (f_.getDpiForMonitor && SUCCEEDED(f_.getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST),
                                                             kEffectiveDpi, &x, &y)) && y)
        return y;
    return systemDpi(window);
}

bool DpiCalls::messageFont(UINT dpi, LOGFONTW& font) const {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (f_.systemParametersInfoForDpi) {
        if (!f_.systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) return false;
        font = metrics.lfMessageFont;
        return true;
    }
    // At the system's DPI; a per-monitor window on 8.1 scales it to its monitor.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
    font = metrics.lfMessageFont;
    const UINT system = systemDpi(nullptr);
    if (dpi != system) font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(system));
    return true;
}

void DpiCalls::adjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) const {
    if (f_.adjustWindowRectExForDpi) {
        f_.adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, dpi);
        return;
    }
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

} // namespace winui
