// The window program's message loop on Win32.
#pragma once

#include <windows.h>

namespace winui {

class MainWindow;

// Runs the loop until WM_QUIT and returns its exit code. Each message goes
// to `window`'s keyboard first, then is translated and dispatched.
int runMessageLoop(MainWindow& window);

} // namespace winui
