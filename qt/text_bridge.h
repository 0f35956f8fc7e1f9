// Code page 936 Text to and from the toolkit's strings: the one bridge between
// the two, for the window and the desktop services alike.
#pragma once

#include "textconv/text.h"
#include "textconv/utf8_text.h"

#include <QString>

#include <string_view>

namespace qtui {

inline QString toQString(const textconv::Text& text) { return QString::fromStdU16String(textconv::utf16FromText(text)); }

inline textconv::Text fromQString(const QString& s) {
    return textconv::textFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                                       static_cast<std::size_t>(s.size())));
}

inline QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace qtui
