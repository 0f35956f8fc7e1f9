/*
 * Pumps the calling thread's messages, skipping dispatch of those the window takes.
 */
#include "win32/message_loop.h"

#include "win32/main_window.h"

namespace winui {

int runMessageLoop(MainWindow& window) {
    MSG message;
    int result;
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (window.preTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // GetMessageW gives 0 for WM_QUIT and -1 on failure.
    return result == 0 ? static_cast<int>(message.wParam) : -1;
}

} // namespace winui
