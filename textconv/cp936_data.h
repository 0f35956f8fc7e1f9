// Code page 936 as data, read from ICU's own Microsoft table
// "windows-936-2000" when the program is built (make_cp936_data.cpp writes
// cp936_data.cpp): the tables are ICU's mapping with this program's
// replacement rules, so they cannot drift from it, and a test holds every
// entry against the ICU the program runs with. Being data, they cost a run
// nothing to build and nothing to load but the pages a text touches.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

namespace data {

extern const Cp936Decoding kCp936Decoding;

// Per code point of the BMP, its bytes in code page 936 as one value: one
// byte when the value is below 0x100, else two, the first in the high byte;
// "?" for a character the code page lacks. Two values are no bytes:
// kEntryNone (U+0000, whose byte is 0) and kEntryMark, a combining mark,
// whose bytes are in kBmpMarks. The block loops read 4 bytes at an entry, so
// padding follows the last one.
inline constexpr std::uint16_t kEntryNone = 0;
inline constexpr std::uint16_t kEntryMark = 0x100;
inline constexpr std::size_t kEntryPadding = 16;
extern const std::uint16_t kCp936Entries[0x10000 + kEntryPadding];

// The combining marks of the BMP and their bytes, by code point.
struct MarkBytes {
    char16_t codePoint;
    std::uint16_t bytes;
};
extern const MarkBytes kBmpMarks[];
extern const std::size_t kBmpMarkCount;

// The combining marks beyond the BMP (the code page has none of them), as
// ranges by code point.
struct CodePointRange {
    char32_t first;
    char32_t last;
};
extern const CodePointRange kSupplementaryMarks[];
extern const std::size_t kSupplementaryMarkCount;

// The characters code page 936 holds and reads back unchanged (ICU's
// round-trip set), a bit per BMP code point.
extern const std::uint64_t kCp936RoundTrip[0x10000 / 64];

// The names ICU opens "windows-936-2000" and "UTF-8" by.
extern const char* const kCp936Aliases[];
extern const std::size_t kCp936AliasCount;
extern const char* const kUtf8Aliases[];
extern const std::size_t kUtf8AliasCount;

} // namespace data
} // namespace textconv::codepage
