// Code page 936 as lookup tables, read at first use from ICU's own converter
// (icu::openCp936()): the tables are ICU's mapping with this program's
// replacement rules, so they cannot drift from it, and a test holds every
// entry against ICU. The two directions load separately, so an operation pays
// only for the one it uses.
#pragma once

#include "textconv/utf_bytes.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>

namespace textconv::codepage {

struct Cp936Decoding {
    // The pair table's mark for a byte that cannot follow the lead byte: the
    // lead byte then stands alone and the byte starts the next character.
    // U+0000 never comes from a pair, so it is free for this.
    static constexpr char16_t kNoPair = 0;

    // What a byte gives when it is read alone: for a lead byte, the unit
    // written for it when no byte that may follow it comes next (U+FFFD).
    std::array<char16_t, 256> single{};
    // What a lead byte and the byte after it give, indexed pairIndex(lead,
    // next); kNoPair where the next byte cannot follow the lead.
    std::array<char16_t, 128 * 256> pair{};

    static constexpr unsigned pairIndex(unsigned lead, unsigned next) { return (lead & 0x7F) << 8 | next; }
};

// Per code point, its bytes in code page 936 as one value: one byte when the
// value is below 0x100, else two, the first in the high byte. "?" for a
// character the code page lacks, surrogates and supplementary characters
// included.
//
// The table is read from ICU a page of 256 code points at a time, when a
// character of the page is first written: a text touches few pages, and
// reading all of them would cost more than converting most texts.
class Cp936Encoding {
public:
    Cp936Encoding();
    ~Cp936Encoding();
    Cp936Encoding(const Cp936Encoding&) = delete;
    Cp936Encoding& operator=(const Cp936Encoding&) = delete;

    // The table's entry for c, which the loops read first: its bytes when
    // they need no more thought (twoBytes, oneByte), else a mark that sends
    // the loop to bytes() and isMark(): a page not read yet, U+0000, a
    // combining mark, a supplementary character. Each entry changes once,
    // from "not read" to its value, so a relaxed atomic read sees either.
    std::uint16_t entry(char32_t c) const {
        if (c >= 0x10000) return kNotRead;
        return std::atomic_ref<std::uint16_t>(entries_[c]).load(std::memory_order_relaxed);
    }
    static bool twoBytes(std::uint16_t e) { return e >= 0x8000; } // the lead byte is 0x80 or above
    static bool oneByte(std::uint16_t e) { return e - 1u < 0xFFu; }

    // The bytes of c, reading its page first when need be.
    std::uint16_t bytes(char32_t c) const;
    // Whether c is a combining mark (a composite check joins it to the
    // character before it).
    bool isMark(char32_t c) const;
    // The entries of the whole BMP, for the block loops that read many at
    // once (simd_kernels.h); more of this object follows the last one.
    const std::uint16_t* entryArray() const { return entries_.data(); }

private:
    friend const Cp936Encoding* cp936Encoding();
    static constexpr std::uint16_t kNotRead = 0; // and U+0000, whose byte is 0
    static constexpr std::uint16_t kMark = 0x100;  // the bytes are in markBytes_

    // The entry of c once its page is read.
    std::uint16_t readEntry(char32_t c) const;
    void readPage(unsigned page) const;

    // entryArray() relies on markBytes_ following entries_.
    mutable std::array<std::uint16_t, 0x10000> entries_{};
    mutable std::array<std::uint16_t, 0x10000> markBytes_{}; // untouched but for pages with marks
    struct Reader;
    std::unique_ptr<Reader> reader_; // the ICU converter, and the lock around it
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
// ASCII whole. Null when ICU's data lacks the table (or it broke that rule);
// every conversion then gives nothing.
const Cp936Decoding* cp936Decoding();
const Cp936Encoding* cp936Encoding();

// The characters code page 936 holds and reads back unchanged, from ICU's
// round-trip set. Loaded only by the operations that need it.
const std::bitset<0x10000>& cp936RoundTrip();

} // namespace textconv::codepage
