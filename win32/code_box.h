// The code box on Win32: a multi-line edit control whose long lines wrap at
// the box's width.
//
// The edit control lays out a wrapped line anew for every row it wraps into,
// so a line costs time quadratic in its length: a snippet of a few hundred
// thousand characters on one line froze the window for minutes. A text with
// a line longer than kLongestWrappedLine is shown unwrapped instead, on one
// row that scrolls sideways; every other text wraps as usual.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

namespace winui {

// A snippet's addresses for an account of a few hundred Chinese characters
// still wrap; wrapping one this long takes a fraction of a second.
inline constexpr std::size_t kLongestWrappedLine = 4000;

// True when a line of `text` (lines end at CR or LF) is longer than `limit`
// UTF-16 units.
bool hasLongLine(std::wstring_view text, std::size_t limit = kLongestWrappedLine);

// The edit control's styles for a code box that wraps, or that scrolls
// sideways instead.
DWORD codeBoxStyle(bool wraps);

} // namespace winui
