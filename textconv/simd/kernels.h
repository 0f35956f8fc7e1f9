// The converter's vector code, fenced off in this folder: block loops for the
// conversions from UTF-8 and UTF-16, and for Base64, on the vector
// instructions this processor has, picked once at run time (dispatch.cpp);
// and the SSE2 steps the portable loops take on every x86-64 processor
// (sse2_steps.h).
//
// Mixed text turns between ASCII and Chinese every few characters; a loop
// that decides per character mispredicts at each turn, so these decide per
// block (16 UTF-16 units, a window of 64 bytes of UTF-8 or Base64 on AVX-512,
// of 16 bytes of UTF-8 or 32 of Base64 on AVX2) and
// leave any block holding something unusual (a surrogate, an ill-formed
// sequence, a combining mark, U+0000) to the portable loops in unicode.cpp,
// codepage.cpp and base64.cpp, whose results they match byte for byte.
#pragma once

#include "textconv/utf_bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textconv::simd {

// From plain C++ up; each level runs where the processor has its
// instructions. Both have every kernel below; AVX2's pack with byte shuffles
// from tables where AVX-512's compress and store masked.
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
// loop, where a zero byte may end the text. A level fills its table by name
// (designated initializers); a kernel it lacks stays null.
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

// Where a kernel stops, the portable loop goes on for at least this many
// bytes before handing back to it: a block the kernel left is never tried
// again at once.
inline constexpr std::ptrdiff_t kHandBackBytes = 32;

// A conversion by turns from p to `stop`: `kernel(p)` (when the level has the
// kernel, `haveKernel`) takes whole blocks and returns where it stopped, then
// `portable(p, until)` goes on to `until`, kHandBackBytes further or `stop`,
// moving p; it returns false to end the conversion where p stands. `end`
// is where the input ends, which may lie beyond `stop` for a piece of UTF-8
// whose last bytes wait for the next piece.
template <class Kernel, class Portable>
[[gnu::always_inline]] inline void byBlocks(const utf::Byte*& p, const utf::Byte* stop, const utf::Byte* end,
                                            bool haveKernel, Kernel kernel, Portable portable) {
    while (p < stop) {
        const utf::Byte* until = stop;
        if (haveKernel) {
            p = kernel(p);
            until = std::min(stop, end - p > kHandBackBytes ? p + kHandBackBytes : end);
        }
        if (!portable(p, until)) return;
    }
}

// The best level this processor runs.
Level bestLevel();
// The level in force: the one ZEMBROLT_SIMD chose (see chooseLevel), or the
// one a test forced.
Level activeLevel();
// The kernels of the level in force. All null at Level::Portable.
const Kernels& kernels();
// For tests: every conversion runs at `level` (no higher than bestLevel()),
// or at the chosen level again with nullopt.
void forceLevel(std::optional<Level> level);

// "portable", "avx2", "avx512": the names ZEMBROLT_SIMD takes.
std::string_view levelName(Level level);

// The level a setting of ZEMBROLT_SIMD gives on a processor whose best level
// is `best`, and the one line to warn with when the setting cannot be
// followed. No setting (null or empty) gives `best`; a level above `best`
// falls back to `best`, and so does a name that is no level.
struct LevelChoice {
    Level level;
    std::string warning; // empty when the setting was followed
};
LevelChoice chooseLevel(const char* setting, Level best);

} // namespace textconv::simd
