// The program's UTF-8 text to and from the toolkit's UTF-16 strings: the one
// bridge between the two, for the window and the desktop services alike. It
// converts as the Win32 window does (textconv/unicode.h), so both windows
// give the same bytes for the same box.
#pragma once

#include "textconv/unicode.h"

#include <QString>

#include <string>
#include <string_view>

namespace qtui {

// Ill-formed UTF-8 becomes U+FFFD.
inline QString qs(std::string_view utf8) {
    return *textconv::unicode::utf16FromUtf8<QString>(utf8, textconv::unicode::Errors::Replace);
}

inline std::u16string_view unitsOf(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

// An unpaired surrogate, which an edit box may hold, becomes U+FFFD.
inline std::string utf8Of(const QString& s) {
    return *textconv::unicode::utf8FromUtf16(unitsOf(s), textconv::unicode::Errors::Replace);
}

} // namespace qtui
