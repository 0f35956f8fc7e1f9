// Code page 936 as lookup tables over the data read from ICU's own
// converter when the program is built (cp936_data.h).
#pragma once

#include "textconv/cp936_data.h"
#include "textconv/utf_bytes.h"

#include <cstdint>

namespace textconv::codepage {

// Per code point, its bytes in code page 936 as one value: one byte when the
// value is below 0x100, else two, the first in the high byte. "?" for a
// character the code page lacks, surrogates and supplementary characters
// included.
class Cp936Encoding {
public:
    // The table's entry for c, which the loops read first: its bytes when
    // they need no more thought (twoBytes, oneByte), else a value that sends
    // the loop to bytes() and isMark(): U+0000, a combining mark, a
    // supplementary character.
    std::uint16_t entry(char32_t c) const { return c < 0x10000 ? data::kCp936Entries[c] : data::kEntryNone; }
    static bool twoBytes(std::uint16_t e) { return e >= 0x8000; } // the lead byte is 0x80 or above
    static bool oneByte(std::uint16_t e) { return e - 1u < 0xFFu; }

    // The bytes of c.
    std::uint16_t bytes(char32_t c) const;
    // Whether c is a combining mark (a composite check joins it to the
    // character before it).
    bool isMark(char32_t c) const;
    // The entries of the whole BMP, for the block loops that read many at
    // once (simd/kernels.h); padding follows the last one.
    const std::uint16_t* entryArray() const { return data::kCp936Entries; }
};

// Writes a value as the table holds it (one byte below 0x100, else two) at
// o and returns the end.
inline utf::Byte* putCp936Bytes(utf::Byte* o, unsigned v) {
    if (v > 0xFF) {
        o[0] = static_cast<utf::Byte>(v >> 8);
        o[1] = static_cast<utf::Byte>(v);
        return o + 2;
    }
    *o = static_cast<utf::Byte>(v);
    return o + 1;
}

// Writes the bytes of one code point at o and returns their end. Branches,
// not arithmetic, pick the length: in a run of Chinese every character takes
// two bytes, so the branch is foreseen, and the next character's place does
// not wait for this one's table entry.
inline utf::Byte* putCp936(utf::Byte* o, const Cp936Encoding& t, char32_t c) {
    const std::uint16_t e = t.entry(c);
    if (Cp936Encoding::twoBytes(e)) {
        o[0] = static_cast<utf::Byte>(e >> 8);
        o[1] = static_cast<utf::Byte>(e);
        return o + 2;
    }
    if (Cp936Encoding::oneByte(e)) {
        *o = static_cast<utf::Byte>(e);
        return o + 1;
    }
    return putCp936Bytes(o, t.bytes(c));
}

// Decodes code page 936 from p to end into `sink`: each run of ASCII goes to
// sink.ascii(p, end), which moves p past it (the table reads those bytes as
// themselves), and every other character to sink.unit(u). No unit is a
// surrogate.
template <class Sink>
void decodeCp936(const Cp936Decoding& t, const utf::Byte* p, const utf::Byte* end, Sink& sink) {
    while (p < end) {
        if (*p < 0x80) {
            sink.ascii(p, end);
            continue;
        }
        // Rows of bytes that start no pair hold only kNoPair.
        char16_t u;
        if (end - p >= 2 && (u = t.pair[Cp936Decoding::pairIndex(p[0], p[1])]) != Cp936Decoding::kNoPair) {
            p += 2;
        } else {
            u = t.single[*p++];
        }
        sink.unit(u);
    }
}

// Both directions read 0x00..0x7F as themselves, so the loops copy runs of
// ASCII whole.
const Cp936Decoding& cp936Decoding();
const Cp936Encoding& cp936Encoding();

// Whether code page 936 holds c and reads it back unchanged (ICU's
// round-trip set).
inline bool cp936RoundTrips(char32_t c) {
    return c < 0x10000 && (data::kCp936RoundTrip[c / 64] >> (c % 64) & 1) != 0;
}

} // namespace textconv::codepage
