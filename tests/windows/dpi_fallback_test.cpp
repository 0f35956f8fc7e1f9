// The DPI calls as Windows 7 makes them, with none of the newer functions,
// against the newer functions wine has: at the system's DPI both must lay the
// window out alike (the DPI, the message font, the outer rectangle), and the
// fallback's font must follow a DPI other than the system's. Prints a line
// per check; exit status 1 when one fails.
#include "win32/dpi_calls.h"

#include <cstdio>
#include <cstdlib>

namespace {

int failures = 0;

void check(bool ok, const char* what, long got, long expected) {
    std::printf("%s: %s (%ld, expected %ld)\n", ok ? "ok" : "FAIL", what, got, expected);
    if (!ok) ++failures;
}

} // namespace

int main() {
    HWND window = CreateWindowExW(0, L"STATIC", L"dpi", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        std::printf("FAIL: no window\n");
        return 1;
    }
    const winui::DpiFunctions newer = winui::DpiFunctions::lookUp();
    if (!newer.getDpiForWindow || !newer.systemParametersInfoForDpi || !newer.adjustWindowRectExForDpi)
        std::printf("note: this Windows lacks some of the newer DPI functions\n");
    const winui::DpiCalls windows7{winui::DpiFunctions{}}, windows10{newer};

    HDC dc = GetDC(window);
    const UINT system = static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSY));
    ReleaseDC(window, dc);
    check(windows7.forWindow(window) == system, "the fallback's DPI is the system's", windows7.forWindow(window), system);
    check(windows10.forWindow(window) == windows7.forWindow(window), "both give the window one DPI",
          windows10.forWindow(window), windows7.forWindow(window));

    LOGFONTW old{}, now{}, doubled{};
    const bool read = windows7.messageFont(system, old) && windows10.messageFont(system, now) &&
                      windows7.messageFont(2 * system, doubled);
    check(read, "both read the message font", read, 1);
    check(old.lfHeight == now.lfHeight, "the message font's height at the system's DPI", old.lfHeight, now.lfHeight);
    check(doubled.lfHeight == 2 * old.lfHeight, "at twice the DPI the fallback's font is twice as high",
          doubled.lfHeight, 2 * old.lfHeight);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT a{0, 0, 400, 300}, b = a;
    windows7.adjustWindowRect(a, style, 0, system);
    windows10.adjustWindowRect(b, style, 0, system);
    check(a.right - a.left == b.right - b.left, "the outer width", a.right - a.left, b.right - b.left);
    check(a.bottom - a.top == b.bottom - b.top, "the outer height", a.bottom - a.top, b.bottom - b.top);
    check(a.bottom - a.top > 300, "the frame adds a caption", a.bottom - a.top, 301);
    DestroyWindow(window);
    return failures ? EXIT_FAILURE : EXIT_SUCCESS;
}
