// The window program's message loop on Win32, and the same handling of
// waiting messages inside long converter operations (the message pump).
#pragma once

#include <windows.h>

#include <cstdint>

namespace winui {

class MainWindow;

// Runs the loop until WM_QUIT and returns its exit code. Each message goes
// to `window`'s keyboard first, then is translated and dispatched.
int runMessageLoop(MainWindow& window);

// Installs the converter's message pump: at a hand-over it handles every
// waiting message the way the loop does, and stops when none is left or the
// next one is WM_QUIT, which stays for the loop. It acts on an operation's
// first step and then on every kPumpStride-th, as peeking costs far more than
// a step. Until runMessageLoop starts, messages go straight to dispatch.
inline constexpr std::uint64_t kPumpStride = 4096;
void installWin32MessagePump();

} // namespace winui
