// Composing a character with the combining mark after it, as Unicode's
// normalization form C does: on Linux with ICU (compose_pair_icu.cpp), on
// Windows with NormalizeString (compose_pair_win32.cpp).
#pragma once

namespace textconv::codepage {

inline constexpr char32_t kNotComposed = 0;

// The precomposed character that `base` and `mark` compose to, or
// kNotComposed when they compose to none (or the platform's normalizer
// cannot be had).
char32_t composePair(char32_t base, char32_t mark);

} // namespace textconv::codepage
