// The program's UTF-8 text to and from the toolkit's UTF-16 strings: the one
// bridge between the two, for the window and the desktop services alike. The
// toolkit's own conversions, which are several times faster here than
// building a QString from textconv/unicode.h's; an unpaired surrogate, which
// a box may hold, becomes "?" where the Win32 window gives U+FFFD.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace qtui {

inline QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string utf8Of(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline std::u16string_view unitsOf(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

} // namespace qtui
