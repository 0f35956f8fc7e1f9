// What screen readers hear on Windows: each control of the main window is
// named from the control table (in the window's language), and the badges are
// pictures. Windows' own accessible object of each control answers the rest
// (value, state, actions, text); this only puts the name and the role in
// front of it, for MSAA and for UI Automation, which reads MSAA here.
#pragma once

#include <windows.h>

#include <string>

namespace winui {

// From now on `control` answers screen readers with `name` and `role` (an
// MSAA ROLE_SYSTEM_ value, given for every kind: Windows' own objects know
// most of them, but not every platform the program runs on does).
void nameForScreenReaders(HWND control, std::wstring name, LONG role);

// The same for a top-level window: its frame (a window of that name) and its
// client area.
void nameWindowForScreenReaders(HWND window, std::wstring name);

} // namespace winui
