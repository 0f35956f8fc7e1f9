// Code page 936 Text to and from the wide strings of the Win32 API: the one
// bridge between the two, for the window and the desktop services alike.
#pragma once

#include "textconv/text.h"
#include "textconv/utf8_text.h"

#include <string>
#include <string_view>

namespace winui {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline std::wstring wideFromText(const textconv::Text& text) {
    const std::u16string units = textconv::utf16FromText(text);
    return std::wstring(units.begin(), units.end());
}

inline textconv::Text textFromWide(std::wstring_view wide) {
    return textconv::textFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

inline std::u16string_view unitsOf(std::wstring_view wide) {
    return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

// UTF-8 (source literals, the control table) to a wide string.
std::wstring wideFromUtf8(std::string_view utf8);

} // namespace winui
