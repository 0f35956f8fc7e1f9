// Block loops for the conversions from UTF-8 and UTF-16, and for Base64, on the vector
// instructions this processor has, picked once at run time. Mixed text turns
// between ASCII and Chinese every few characters; a loop that decides per
// character mispredicts at each turn, so these decide per block of 16
// characters and leave any block holding something unusual (a surrogate, an
// ill-formed sequence, a combining mark, U+0000) to the portable loops in
// codepage.cpp, whose results they match byte for byte.
#pragma once

#include "textconv/utf_bytes.h"

#include <cstdint>
#include <optional>

namespace textconv::simd {

// From plain C++ up; each level runs where the processor has its
// instructions. AVX2 has block loops for the conversions from UTF-16 alone
// (the others lean on AVX-512's compress and masked stores).
enum class Level { Portable, Avx2, Avx512 };

// Where a code page 936 writer stands: its output, and the character that a
// following combining mark may join (see Cp936Writer).
struct Cp936Cursor {
    utf::Byte* o;
    utf::Byte* baseStart;
    char32_t base;
};

// Each kernel converts whole blocks from p on and returns where it stopped:
// at a block it leaves to the portable loop, or where too few bytes remain
// for a block. `entries` is Cp936Encoding's table of bytes per code point.
// A kernel writes no further than the portable loop's bound for what it read.
// The UTF-8 kernel leaves every block holding a zero byte to the portable
// loop, where a zero byte may end the text.
struct Kernels {
    const utf::Byte* (*utf16leToUtf8)(const utf::Byte* p, const utf::Byte* end, utf::Byte*& o) = nullptr;
    const utf::Byte* (*utf16leToCp936)(const utf::Byte* p, const utf::Byte* end, Cp936Cursor& at,
                                       const std::uint16_t* entries) = nullptr;
    const utf::Byte* (*utf8ToCp936)(const utf::Byte* p, const utf::Byte* end, Cp936Cursor& at,
                                    const std::uint16_t* entries) = nullptr;
    // Base64 of whole groups of 3 bytes from p on, 4 characters each, at o;
    // returns where it stopped (the rest goes by the table loop).
    const utf::Byte* (*base64Encode)(const utf::Byte* p, const utf::Byte* end, char* o) = nullptr;
    // Whole groups of 4 alphabet characters from p on, 3 bytes each, at o;
    // returns where it stopped: before a block holding any other byte ("=",
    // a line break...), whose groups the table loop decodes by its rules.
    const utf::Byte* (*base64Decode)(const utf::Byte* p, const utf::Byte* end, utf::Byte* o) = nullptr;
    // UTF-8 to UTF-16LE; a block holding anything but well-formed sequences
    // of up to three bytes is left to the portable loop.
    const utf::Byte* (*utf8ToUtf16le)(const utf::Byte* p, const utf::Byte* end, utf::Byte*& o) = nullptr;
};

// The best level this processor runs.
Level bestLevel();
// The kernels of the level in force: the best one, or the one a test forced.
// All null at Level::Portable.
const Kernels& kernels();
// For tests: every conversion runs at `level` (no higher than bestLevel()),
// or at the best level again with nullopt.
void forceLevel(std::optional<Level> level);

} // namespace textconv::simd
