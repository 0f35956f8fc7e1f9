// Helpers for writing byte-level expectations readably.
#pragma once

#include "textconv/text.h"
#include "textconv/utf8_text.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace testsupport {

// "61 00 E4" -> the three bytes; spaces are ignored.
inline std::string fromHex(std::string_view hex) {
    std::string out;
    // The digit waiting for its partner, or -1 when none waits. "E4" leaves 14 here, then gives 14
    // * 16 + 4 = 228. Characters that are no hex digit are skipped wherever they stand, and a last
    // digit without a partner is dropped.
    int high = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

inline std::string toHex(std::string_view bytes) {
    std::string out;
    char buf[4];
    // Taken as unsigned: a signed char of E4 would be widened and printed as FFFFFFE4, cut short
    // by the buffer, which holds two digits and the end mark.
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        if (!out.empty()) out.push_back(' ');
        out += buf;
    }
    return out;
}

inline textconv::Bytes hexBytes(std::string_view hex) { return textconv::Bytes(fromHex(hex)); }
// A Text ends at its first zero byte, so "61 00 62" gives only "a" here; hexBytes keeps all three.
inline textconv::Text hexText(std::string_view hex) { return textconv::Text(fromHex(hex)); }
// A code page 936 text from a UTF-8 literal.
inline textconv::Text gbk(std::string_view utf8) { return textconv::textFromUtf8(utf8); }

// Names parameterised cases after their `name` field.
inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

} // namespace testsupport

namespace textconv {
// GoogleTest finds PrintTo by the argument's namespace, so both overloads must stay in textconv.
inline void PrintTo(const Text& t, std::ostream* os) {
    *os << "Text[" << testsupport::toHex(t.view()) << "] \"" << utf8FromText(t) << "\"";
}
inline void PrintTo(const Bytes& b, std::ostream* os) {
    *os << "Bytes[" << testsupport::toHex(b.view()) << "]";
}
} // namespace textconv
