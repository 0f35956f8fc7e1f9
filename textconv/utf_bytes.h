// Writing UTF-8 and UTF-16LE one character at a time, and copying runs of
// ASCII many bytes at once, for the converter's loops that write straight
// into their result.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "textconv/simd/sse2_steps.h"
#include "textconv/utf_scalars.h"

namespace textconv::utf {

using Byte = unsigned char;

inline const Byte* bytesOf(std::string_view s) { return reinterpret_cast<const Byte*>(s.data()); }
inline Byte* bytesOf(char* s) { return reinterpret_cast<Byte*>(s); }
// How many bytes lie from `from` to `to`.
inline std::size_t distance(const Byte* from, const Byte* to) { return static_cast<std::size_t>(to - from); }

// The run copiers write whole blocks and may write up to this many bytes past
// the end of what they copy: a result's room is its bound plus kSlack.
inline constexpr std::size_t kSlack = 32;

// Eight bytes at once, whatever their alignment.
inline std::uint64_t load8(const Byte* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// A BMP character at or above 0x80 that is no surrogate.
inline Byte* putUtf8NonAscii(Byte* o, char16_t u) {
    if (u >= 0x800) {
        o[0] = static_cast<Byte>(0xE0 | u >> 12);
        o[1] = static_cast<Byte>(0x80 | (u >> 6 & 0x3F));
        o[2] = static_cast<Byte>(0x80 | (u & 0x3F));
        return o + 3;
    }
    o[0] = static_cast<Byte>(0xC0 | u >> 6);
    o[1] = static_cast<Byte>(0x80 | (u & 0x3F));
    return o + 2;
}

// The same, for a loop whose room has slack: a three-byte character goes out
// as one four-byte store (its fourth byte is overwritten by what follows).
inline Byte* putUtf8NonAsciiWide(Byte* o, char16_t u) {
    if (u >= 0x800) {
        const std::uint32_t v = (0xE0u | u >> 12) | (0x80u | (u >> 6 & 0x3F)) << 8 | (0x80u | (u & 0x3F)) << 16;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(o, &v, 4);
            return o + 3;
        }
    }
    return putUtf8NonAscii(o, u);
}

// A code point that is no surrogate.
inline Byte* putUtf8(Byte* o, char32_t c) {
    if (c < 0x80) {
        *o = static_cast<Byte>(c);
        return o + 1;
    }
    if (c < 0x10000) return putUtf8NonAscii(o, static_cast<char16_t>(c));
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

// A well-formed three-byte UTF-8 sequence at p (p has 3 bytes), the form of
// nearly every Chinese character, as its code point; 0 for anything else,
// which the caller then reads by the general rules.
inline char32_t threeByteSequence(const Byte* p) {
    if ((p[0] & 0xF0) != 0xE0 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80) return 0;
    const char32_t c = static_cast<char32_t>((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? c : 0; // no overlong form, no surrogate
}

// The same where four bytes can be read at p: one load and one test of the
// three bytes' high bits.
inline char32_t threeByteSequence4(const Byte* p) {
    if constexpr (std::endian::native != std::endian::little) return threeByteSequence(p);
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    if ((w & 0xC0C0F0) != 0x8080E0) return 0;
    const char32_t c = (w & 0x0F) << 12 | (w & 0x3F00) >> 2 | (w >> 16 & 0x3F);
    return c >= 0x800 && c - 0xD800 >= 0x800 ? c : 0; // no overlong form, no surrogate
}

// The UTF-8 character at `p` that the fast path (a three-byte sequence with
// a byte to spare after it) did not take: a three-byte sequence that ends
// the input, or anything else, ill-formed bytes giving U+FFFD. Moves `p`
// past it. `s` is where the input starts, `end` where it ends.
inline char32_t nextUtf8Character(const Byte* s, const Byte*& p, const Byte* end) {
    if (end - p == 3) {
        if (const char32_t c = threeByteSequence(p)) {
            p += 3;
            return c;
        }
    }
    auto i = static_cast<std::int32_t>(p - s);
    const char32_t u = nextUtf8OrFffd(s, i, static_cast<std::int32_t>(end - s));
    p = s + i;
    return u;
}

// ---- runs of ASCII: each moves p and o past the run at p ----

// Bytes below 0x80 copied as they are.
inline void copyAscii(const Byte*& p, const Byte* end, Byte*& o) {
    if (simd::copyAsciiBlocks(p, end, o)) return;
    while (p < end && *p < 0x80) *o++ = *p++;
}

// The same, stopping at a zero byte as well.
inline void copyNonZeroAscii(const Byte*& p, const Byte* end, Byte*& o) {
    if (simd::copyNonZeroAsciiBlocks(p, end, o)) return;
    while (p < end && *p < 0x80 && *p != 0) *o++ = *p++;
}

// Bytes below 0x80 written as UTF-16LE units.
inline void widenAscii(const Byte*& p, const Byte* end, Byte*& o) {
    if (simd::widenAsciiBlocks(p, end, o)) return;
    while (p < end && *p < 0x80) o = putUtf16le(o, *p++);
}

// UTF-16LE units below 0x80 written as bytes; `end` bounds whole units.
inline void narrowAscii(const Byte*& p, const Byte* end, Byte*& o) {
    if (simd::narrowAsciiBlocks(p, end, o)) return;
    while (end - p >= 2 && p[1] == 0 && p[0] < 0x80) {
        *o++ = *p;
        p += 2;
    }
}

// The bytes of UTF-16LE data before its first zero unit.
inline std::string_view beforeFirstZeroUnit(std::string_view data) {
    const auto* p = reinterpret_cast<const Byte*>(data.data());
    const std::size_t units = data.size() / 2;
    std::size_t i = 0;
    // Eight units at a time while none of them is zero, where the processor can.
    simd::skipNonZeroUnitBlocks(p, units, i);
    // Four units at a time while none of them is zero.
    constexpr std::uint64_t kLow = 0x0001000100010001u, kHigh = 0x8000800080008000u;
    while (units - i >= 4) {
        const std::uint64_t w = load8(p + 2 * i);
        if (((w - kLow) & ~w & kHigh) != 0) break;
        i += 4;
    }
    while (i < units && utf16leAt(p + 2 * i) != 0) ++i;
    return data.substr(0, 2 * i);
}

} // namespace textconv::utf
