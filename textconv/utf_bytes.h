// Writing UTF-8 and UTF-16LE one character at a time, for the converter's
// loops that write straight into their result.
#pragma once

#include <cstdint>
#include <cstring>

namespace textconv::utf {

using Byte = unsigned char;

// Eight bytes at once, whatever their alignment.
inline std::uint64_t load8(const Byte* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// True when none of the eight bytes at p is 0x80 or above.
inline bool eightAscii(const Byte* p) { return (load8(p) & 0x8080808080808080u) == 0; }

// A code point that is no surrogate.
inline Byte* putUtf8(Byte* o, char32_t c) {
    if (c < 0x80) {
        *o = static_cast<Byte>(c);
        return o + 1;
    }
    if (c < 0x800) {
        o[0] = static_cast<Byte>(0xC0 | c >> 6);
        o[1] = static_cast<Byte>(0x80 | (c & 0x3F));
        return o + 2;
    }
    if (c < 0x10000) {
        o[0] = static_cast<Byte>(0xE0 | c >> 12);
        o[1] = static_cast<Byte>(0x80 | (c >> 6 & 0x3F));
        o[2] = static_cast<Byte>(0x80 | (c & 0x3F));
        return o + 3;
    }
    o[0] = static_cast<Byte>(0xF0 | c >> 18);
    o[1] = static_cast<Byte>(0x80 | (c >> 12 & 0x3F));
    o[2] = static_cast<Byte>(0x80 | (c >> 6 & 0x3F));
    o[3] = static_cast<Byte>(0x80 | (c & 0x3F));
    return o + 4;
}

inline Byte* putUtf16le(Byte* o, char16_t u) {
    o[0] = static_cast<Byte>(u & 0xFF);
    o[1] = static_cast<Byte>(u >> 8);
    return o + 2;
}

inline char16_t utf16leAt(const Byte* p) { return static_cast<char16_t>(p[0] | p[1] << 8); }

} // namespace textconv::utf
