// Random inputs for round-trip properties; callers seed the engine, so every
// run sees the same inputs.
#pragma once

#include "textconv/text.h"

#include <random>
#include <string>

namespace testsupport {

// Valid code page 936 text: ASCII but the zero byte, the single bytes 0x80
// (euro sign) and 0xFF, and double-byte characters of every lead and trail
// byte.
inline textconv::Text randomCp936Text(std::mt19937& rng, bool allowPercent = true) {
    std::uniform_int_distribution<int> length(0, 24), kind(0, 5), ascii(1, 0x7F), lead(0x81, 0xFE), trail(0x40, 0xFE);
    std::string s;
    for (int n = length(rng); n > 0; --n) {
        const int k = kind(rng);
        if (k <= 1) {
            const int c = ascii(rng);
            if (c != '%' || allowPercent) s.push_back(static_cast<char>(c));
        } else if (k == 2) {
            s.push_back(n % 2 ? '\x80' : '\xFF');
        } else {
            int t = trail(rng);
            if (t == 0x7F) t = 0x80;
            s.push_back(static_cast<char>(lead(rng)));
            s.push_back(static_cast<char>(t));
        }
    }
    return textconv::Text(s);
}

// Any bytes but zero, in any order: not necessarily valid code page 936.
inline textconv::Text randomByteText(std::mt19937& rng) {
    std::uniform_int_distribution<int> length(0, 32), byte(1, 0xFF);
    std::string s;
    for (int n = length(rng); n > 0; --n) s.push_back(static_cast<char>(byte(rng)));
    return textconv::Text(s);
}

} // namespace testsupport
