#include "win32/message_loop.h"

#include "textconv/message_pump.h"
#include "win32/main_window.h"

namespace winui {
namespace {

MainWindow* keyboardOwner = nullptr;

void dispatch(MSG& message) {
    if (keyboardOwner && keyboardOwner->preTranslate(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void pumpWin32Messages(std::uint64_t) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (message.message == WM_QUIT) return;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return;
        dispatch(message);
    }
}

} // namespace

int runMessageLoop(MainWindow& window) {
    keyboardOwner = &window;
    MSG message;
    int result;
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) dispatch(message);
    keyboardOwner = nullptr;
    return result == 0 ? static_cast<int>(message.wParam) : -1;
}

void installWin32MessagePump() { textconv::installMessagePump(&pumpWin32Messages, kPumpStride); }

} // namespace winui
