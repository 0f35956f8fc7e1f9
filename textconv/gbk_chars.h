// Walking code page 936 text character by character.
#pragma once

#include <cstddef>
#include <string_view>

namespace textconv::gbk {

// 0x80 (the euro sign) and 0xFF are single-byte characters in code page 936.
inline bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
inline bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Bytes taken by the character at `pos`: 2 for a lead byte followed by a trail
// byte, else 1 (a lead byte that nothing valid follows stands alone, as the
// code page conversion reads it).
inline std::size_t charLength(std::string_view s, std::size_t pos) {
    return pos + 1 < s.size() && isLeadByte(static_cast<unsigned char>(s[pos])) &&
                   isTrailByte(static_cast<unsigned char>(s[pos + 1]))
               ? 2
               : 1;
}

// The length of the longest start of `s` that is at most `limit` bytes long
// and does not split a double-byte character.
inline std::size_t prefixLength(std::string_view s, std::size_t limit) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t length = charLength(s, pos);
        if (pos + length > limit) break;
        pos += length;
    }
    return pos;
}

} // namespace textconv::gbk
