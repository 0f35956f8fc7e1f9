// Reading UTF-8 and UTF-16 one code point at a time: surrogate arithmetic,
// and the UTF-8 reader that turns each ill-formed subsequence into one
// U+FFFD. Written here rather than taken from a library's headers, so every
// platform reads alike; the tests hold the reader to ICU's on every short
// sequence.
#pragma once

#include <cstdint>

namespace textconv::utf {

constexpr bool isSurrogate(char32_t c) { return (c & 0xFFFFF800) == 0xD800; }
constexpr bool isLeadSurrogate(char32_t c) { return (c & 0xFFFFFC00) == 0xD800; }
constexpr bool isTrailSurrogate(char32_t c) { return (c & 0xFFFFFC00) == 0xDC00; }
constexpr char32_t supplementary(char32_t lead, char32_t trail) {
    return 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00);
}
constexpr char16_t leadSurrogate(char32_t c) { return static_cast<char16_t>(0xD7C0 + (c >> 10)); }
constexpr char16_t trailSurrogate(char32_t c) { return static_cast<char16_t>(0xDC00 | (c & 0x3FF)); }

// The code point of the UTF-8 sequence at s[i], moving i past it; an
// ill-formed subsequence (a lead byte and as many of its continuation bytes
// as a well-formed sequence could start with, or one stray byte) reads as
// nullopt-like -1 and is stepped over whole. `length` ends the input.
inline std::int32_t nextUtf8(const unsigned char* s, std::int32_t& i, std::int32_t length) {
    const unsigned c = s[i++];
    if (c < 0x80) return static_cast<std::int32_t>(c);
    auto continuation = [&](unsigned low, unsigned high) {
        if (i >= length) return false;
        const unsigned t = s[i];
        if (t < low || t > high) return false;
        ++i;
        return true;
    };
    if (c >= 0xC2 && c <= 0xDF) {
        if (!continuation(0x80, 0xBF)) return -1;
        return static_cast<std::int32_t>((c & 0x1F) << 6 | (s[i - 1] & 0x3F));
    }
    if (c >= 0xE0 && c <= 0xEF) {
        // E0 takes A0..BF (no overlong forms), ED 80..9F (no surrogates).
        if (!continuation(c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF)) return -1;
        if (!continuation(0x80, 0xBF)) return -1;
        return static_cast<std::int32_t>((c & 0x0F) << 12 | (s[i - 2] & 0x3F) << 6 | (s[i - 1] & 0x3F));
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 takes 90..BF (no overlong forms), F4 80..8F (nothing past U+10FFFF).
        if (!continuation(c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF)) return -1;
        if (!continuation(0x80, 0xBF)) return -1;
        if (!continuation(0x80, 0xBF)) return -1;
        return static_cast<std::int32_t>((c & 0x07) << 18 | (s[i - 3] & 0x3F) << 12 | (s[i - 2] & 0x3F) << 6 |
                                         (s[i - 1] & 0x3F));
    }
    return -1;
}

// The same, an ill-formed subsequence giving U+FFFD.
inline char32_t nextUtf8OrFffd(const unsigned char* s, std::int32_t& i, std::int32_t length) {
    const std::int32_t c = nextUtf8(s, i, length);
    return c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c);
}

} // namespace textconv::utf
