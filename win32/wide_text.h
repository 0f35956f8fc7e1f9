// The program's UTF-8 text to and from the wide strings of the Win32 API: the
// one bridge between the two, for the window and the desktop services alike.
#pragma once

#include <string>
#include <string_view>

namespace winui {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline std::u16string_view unitsOf(std::wstring_view wide) {
    return {reinterpret_cast<const char16_t*>(wide.data()), wide.size()};
}

// Ill-formed UTF-8 becomes U+FFFD.
std::wstring wideFromUtf8(std::string_view utf8);
// An unpaired surrogate, which an edit box may hold, becomes U+FFFD.
std::string utf8FromWide(std::wstring_view wide);

} // namespace winui
