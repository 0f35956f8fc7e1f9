// The AVX2 kernels (kernels.h): the conversions from UTF-16 and from UTF-8.
// cpu_features_*.cpp check for the features ZEMBROLT_AVX2 below names.
#include "textconv/simd/x86_kernels.h"

#include <array>
#include <bit>
#include <cstring>

#include <immintrin.h>

namespace textconv::simd {
namespace {

using utf::Byte;

// BMI1 and POPCNT come with every AVX2 processor; BMI2's pext is left out:
// some of them (AMD's before Zen 3) run it in microcode, hundreds of cycles.
#define ZEMBROLT_AVX2 __attribute__((target("avx2,bmi,popcnt")))

// The low n bits set (n up to 32).
constexpr std::uint32_t lowBits(unsigned n) { return n >= 32 ? ~0u : (1u << n) - 1; }

// 16 units all ASCII: stored as their 16 bytes at o, and true.
ZEMBROLT_AVX2 inline bool narrowAsciiBlock(__m256i units, Byte* o) {
    if (!_mm256_testz_si256(units, _mm256_set1_epi16(static_cast<short>(0xFF80)))) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                     _mm_packus_epi16(_mm256_castsi256_si128(units), _mm256_extracti128_si256(units, 1)));
    return true;
}

// Whether a unit is half of a surrogate pair, which the portable loop takes.
ZEMBROLT_AVX2 inline bool holdsSurrogate(__m256i units) {
    const __m256i surrogates = _mm256_cmpeq_epi16(_mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800))),
                                                  _mm256_set1_epi16(static_cast<short>(0xD800)));
    return !_mm256_testz_si256(surrogates, surrogates);
}

// AVX2: 16 UTF-16 units a round, each turned into its UTF-8 bytes in a
// 32-bit lane, then stored 4 bytes at a time, each store moving on by the
// unit's length (the room's slack takes the last store's spare bytes).
ZEMBROLT_AVX2 const Byte* utf16leToUtf8Avx2(const Byte* p, const Byte* end, Byte*& out) {
    Byte* o = out;
    const __m256i six = _mm256_set1_epi32(0x3F);
    while (end - p >= 32) {
        const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (narrowAsciiBlock(raw, o)) {
            p += 32, o += 16;
            continue;
        }
        if (holdsSurrogate(raw)) break;
        alignas(32) std::uint32_t words[16];
        alignas(32) std::uint32_t lengths[16];
        for (int half = 0; half < 2; ++half) {
            const __m256i u =
                _mm256_cvtepu16_epi32(half ? _mm256_extracti128_si256(raw, 1) : _mm256_castsi256_si128(raw));
            const __m256i ascii = _mm256_cmpgt_epi32(_mm256_set1_epi32(0x80), u);
            const __m256i three = _mm256_cmpgt_epi32(u, _mm256_set1_epi32(0x7FF));
            const __m256i w2 = _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(0x80C0), _mm256_srli_epi32(u, 6)),
                                               _mm256_slli_epi32(_mm256_and_si256(u, six), 8));
            const __m256i w3 = _mm256_or_si256(
                _mm256_or_si256(_mm256_set1_epi32(0x8080E0), _mm256_srli_epi32(u, 12)),
                _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(_mm256_srli_epi32(u, 6), six), 8),
                                _mm256_slli_epi32(_mm256_and_si256(u, six), 16)));
            const __m256i w = _mm256_blendv_epi8(_mm256_blendv_epi8(w2, u, ascii), w3, three);
            // 2, less one for ASCII, plus one for three bytes (the masks are -1).
            const __m256i length = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(2), ascii), three);
            _mm256_store_si256(reinterpret_cast<__m256i*>(words + 8 * half), w);
            _mm256_store_si256(reinterpret_cast<__m256i*>(lengths + 8 * half), length);
        }
        for (int i = 0; i < 16; ++i) {
            std::memcpy(o, &words[i], 4);
            o += lengths[i];
        }
        p += 32;
    }
    out = o;
    return p;
}

// AVX2, UTF-16 to code page 936: 16 units a round, their entries gathered
// 8 at a time, then stored 2 bytes at a time, each store moving on by the
// entry's length.
ZEMBROLT_AVX2 const Byte* utf16leToCp936Avx2(const Byte* p, const Byte* end, Cp936Cursor& cursor,
                                             const std::uint16_t* entries) {
    Cp936Cursor at = cursor; // in registers: the bytes written could alias it
    const auto* table = reinterpret_cast<const int*>(entries);
    while (end - p >= 32) {
        const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (narrowAsciiBlock(raw, at.o)) { // code page 936 reads ASCII as itself
            passAsciiBlock(at, p);
            continue;
        }
        if (holdsSurrogate(raw)) break;
        alignas(32) std::uint32_t words[16];
        alignas(32) std::uint32_t lengths[16];
        bool plain = true;
        for (int half = 0; half < 2; ++half) {
            const __m256i u =
                _mm256_cvtepu16_epi32(half ? _mm256_extracti128_si256(raw, 1) : _mm256_castsi256_si128(raw));
            // ASCII is itself (the portable loops copy it without reading the
            // table); the gather reads 4 bytes at each entry, the last one's
            // inside the padding after the table.
            const __m256i ascii = _mm256_cmpgt_epi32(_mm256_set1_epi32(0x80), u);
            const __m256i e = _mm256_and_si256(
                _mm256_mask_i32gather_epi32(u, table, u, _mm256_xor_si256(ascii, _mm256_set1_epi32(-1)), 2),
                _mm256_set1_epi32(0xFFFF));
            // Plain bytes: two (0x8000 and up) or one (1..0xFF).
            const __m256i two = _mm256_cmpgt_epi32(e, _mm256_set1_epi32(0x7FFF));
            const __m256i one = _mm256_and_si256(_mm256_cmpgt_epi32(e, _mm256_setzero_si256()),
                                                 _mm256_cmpgt_epi32(_mm256_set1_epi32(0x100), e));
            plain = plain && _mm256_movemask_epi8(_mm256_or_si256(two, one)) == -1;
            // A two-byte entry goes out lead byte first.
            const __m256i swapped = _mm256_and_si256(_mm256_or_si256(_mm256_srli_epi32(e, 8), _mm256_slli_epi32(e, 8)),
                                                     _mm256_set1_epi32(0xFFFF));
            _mm256_store_si256(reinterpret_cast<__m256i*>(words + 8 * half), _mm256_blendv_epi8(e, swapped, two));
            _mm256_store_si256(reinterpret_cast<__m256i*>(lengths + 8 * half),
                               _mm256_sub_epi32(_mm256_set1_epi32(1), two));
        }
        if (!plain) break;
        for (int i = 0; i < 16; ++i) {
            std::memcpy(at.o, &words[i], 2);
            at.o += lengths[i];
        }
        // The last character is the one a following mark may join.
        at.base = utf::utf16leAt(p + 30);
        at.baseStart = at.o - lengths[15];
        p += 32;
    }
    cursor = at;
    return p;
}

// ---- from UTF-8 ----
//
// A window of 16 bytes at a time (with the 2 after it, where its last
// character may end): the code point that would start at each byte is worked
// out in a 16-bit lane of its own, for a character of one, two and three
// bytes alike, and the lanes where a character does start are packed
// together with one byte shuffle for each half of 8 (AVX2 has no compress).
// Windows of 32 bytes of ASCII go whole.

// For each set of 8 lanes kept (a bit each), the shuffle that packs those
// 16-bit lanes to the front of 16 bytes.
constexpr std::array<std::array<std::uint8_t, 16>, 256> kPackLanes = [] {
    std::array<std::array<std::uint8_t, 16>, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned to = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if (!(mask >> lane & 1)) continue;
            table[mask][2 * to] = static_cast<std::uint8_t>(2 * lane);
            table[mask][2 * to + 1] = static_cast<std::uint8_t>(2 * lane + 1);
            ++to;
        }
        for (unsigned i = 2 * to; i < 16; ++i) table[mask][i] = 0x80; // zero
    }
    return table;
}();

// For each count of lanes k (0 to 8), the shuffle that moves 16-bit lanes
// k lanes up, zeros coming in.
constexpr std::array<std::array<std::uint8_t, 16>, 9> kShiftLanes = [] {
    std::array<std::array<std::uint8_t, 16>, 9> table{};
    for (unsigned k = 0; k <= 8; ++k)
        for (unsigned i = 0; i < 16; ++i) table[k][i] = i < 2 * k ? 0x80 : static_cast<std::uint8_t>(i - 2 * k);
    return table;
}();

// The characters that start in a window's 16 bytes, one UTF-16 unit a lane
// packed to the front (the first `firstCount` in `first`, the rest in
// `second`), and the bytes they take: at least 16, at most 18.
struct Utf8Window {
    __m128i first, second;
    unsigned firstCount, count, size;
};

// A mask of the bytes of `v` with the top bit, a bit each.
[[gnu::always_inline]] ZEMBROLT_AVX2 inline std::uint32_t byteMask(__m128i bytes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
}

// Each byte's kind, a bit each. Signed compares: 80..BF are -128..-65,
// C2..DF -62..-33, E0..EF -32..-17.
struct ByteKinds {
    std::uint32_t high, cont, lead2, lead3;
};
[[gnu::always_inline]] ZEMBROLT_AVX2 inline __m128i isLead2(__m128i b) {
    return _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8(-63)), _mm_cmpgt_epi8(_mm_set1_epi8(-32), b));
}
[[gnu::always_inline]] ZEMBROLT_AVX2 inline __m128i isLead3(__m128i b) {
    return _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8(-33)), _mm_cmpgt_epi8(_mm_set1_epi8(-16), b));
}
[[gnu::always_inline]] ZEMBROLT_AVX2 inline ByteKinds kindsOf(__m128i b) {
    return {byteMask(b), byteMask(_mm_cmpgt_epi8(_mm_set1_epi8(-64), b)), byteMask(isLead2(b)), byteMask(isLead3(b))};
}

// False, for the portable loop to decide, when the window holds a byte other
// than ASCII, a continuation byte or the lead byte of two or three bytes, a
// sequence with continuation bytes missing or to spare, an overlong form or
// a surrogate. `v` is the window, `next` the 16 bytes after it.
[[gnu::always_inline]] ZEMBROLT_AVX2 inline bool decodeUtf8Window(__m128i v, __m128i next, Utf8Window& w) {
    // Over 18 bytes: the window's 16 and the 2 after.
    const ByteKinds k = kindsOf(v), after = kindsOf(next);
    const std::uint32_t high = k.high | (after.high & 3) << 16, cont = k.cont | (after.cont & 3) << 16;
    const std::uint32_t lead2 = k.lead2 | (after.lead2 & 3) << 16, lead3 = k.lead3 | (after.lead3 & 3) << 16;
    if ((~high | cont | lead2 | lead3) != ~0u) return false;
    const std::uint32_t leads = ~cont & 0x3FFFF;
    const std::uint32_t mine = leads & 0xFFFF;
    // The window ends where the next character starts: at byte 16, 17 or 18.
    const unsigned size = 16 + static_cast<unsigned>(std::countr_zero((leads >> 16) | 4));
    // Continuation bytes exactly where the window's characters need them.
    const std::uint32_t expected = ((lead2 | lead3) & mine) << 1 | (lead3 & mine) << 2;
    if (expected != (cont & lowBits(size))) return false;

    // The code point each byte would start, a 16-bit lane each: its byte,
    // the one after and the one after that.
    const __m256i b0 = _mm256_cvtepu8_epi16(v);
    const __m256i b1 = _mm256_and_si256(_mm256_cvtepu8_epi16(_mm_alignr_epi8(next, v, 1)), _mm256_set1_epi16(0x3F));
    const __m256i b2 = _mm256_and_si256(_mm256_cvtepu8_epi16(_mm_alignr_epi8(next, v, 2)), _mm256_set1_epi16(0x3F));
    // 110xxxxx 10yyyyyy: xxxxx yyyyyy; 1110xxxx 10yyyyyy 10zzzzzz: xxxx yyyyyy zzzzzz.
    const __m256i c2 =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b0, _mm256_set1_epi16(0x1F)), 6), b1);
    const __m256i c3 = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(b0, 12), _mm256_slli_epi16(b1, 6)), b2);
    const __m256i is2 = _mm256_cvtepi8_epi16(isLead2(v));
    const __m256i is3 = _mm256_cvtepi8_epi16(isLead3(v));
    const __m256i c = _mm256_blendv_epi8(_mm256_blendv_epi8(b0, c2, is2), c3, is3);
    // No overlong three-byte form and no surrogate where a character starts
    // (lead bytes C2 and up rule out overlong two-byte forms).
    const __m256i overlong = _mm256_cmpgt_epi16(_mm256_set1_epi16(0x800), c); // signed: 8000.. counts as large
    const __m256i lowC = _mm256_and_si256(overlong, _mm256_cmpgt_epi16(c, _mm256_set1_epi16(-1)));
    const __m256i surrogate = _mm256_cmpeq_epi16(_mm256_and_si256(c, _mm256_set1_epi16(static_cast<short>(0xF800))),
                                                 _mm256_set1_epi16(static_cast<short>(0xD800)));
    const __m256i bad = _mm256_and_si256(_mm256_or_si256(lowC, surrogate), is3);
    // A byte a lane, in order: packing the two halves keeps their order.
    if (byteMask(_mm_packs_epi16(_mm256_castsi256_si128(bad), _mm256_extracti128_si256(bad, 1))) & mine) return false;

    // The lanes where characters start, packed to the front of each half.
    const unsigned low = mine & 0xFF, highLanes = mine >> 8;
    w.first = _mm_shuffle_epi8(_mm256_castsi256_si128(c),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPackLanes[low].data())));
    w.second = _mm_shuffle_epi8(_mm256_extracti128_si256(c, 1),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPackLanes[highLanes].data())));
    w.firstCount = static_cast<unsigned>(std::popcount(low));
    w.count = w.firstCount + static_cast<unsigned>(std::popcount(highLanes));
    w.size = size;
    return true;
}

// The 32 bytes at p are all ASCII.
ZEMBROLT_AVX2 inline bool asciiBlock(__m256i v) { return _mm256_movemask_epi8(v) == 0; }

ZEMBROLT_AVX2 const Byte* utf8ToUtf16leAvx2(const Byte* p, const Byte* end, Byte*& out) {
    Byte* o = out;
    while (end - p >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (asciiBlock(v)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
            p += 32, o += 64;
            continue;
        }
        Utf8Window w;
        if (!decodeUtf8Window(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1), w)) break;
        // Two whole stores; what lies past the units is written over next,
        // and stays within twice the bytes read.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), w.first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 2 * w.firstCount), w.second);
        p += w.size, o += 2 * w.count;
    }
    out = o;
    return p;
}

// The code page 936 entries of 8 of a window's characters: ASCII is itself,
// the rest gathered (the gather reads 4 bytes at each entry; padding follows
// the table, so the last entry's read stays inside it).
ZEMBROLT_AVX2 inline __m256i entriesOf(__m128i units, const std::uint16_t* entries) {
    const __m256i c = _mm256_cvtepu16_epi32(units);
    const __m256i gather = _mm256_cmpgt_epi32(c, _mm256_set1_epi32(0x7F));
    const __m256i e = _mm256_mask_i32gather_epi32(c, reinterpret_cast<const int*>(entries), c, gather, 2);
    return _mm256_and_si256(e, _mm256_set1_epi32(0xFFFF));
}

// Entries that go out as two bytes (0x8000 and up), a lane each.
ZEMBROLT_AVX2 inline __m256i twoBytes(__m256i e) { return _mm256_cmpgt_epi32(e, _mm256_set1_epi32(0x7FFF)); }

// Whether the first `count` of 8 entries are plain bytes: two, or one
// (1..0xFF); not a mark, not U+0000.
ZEMBROLT_AVX2 inline bool plainEntries(__m256i e, unsigned count) {
    const __m256i one = _mm256_and_si256(_mm256_cmpgt_epi32(e, _mm256_setzero_si256()),
                                         _mm256_cmpgt_epi32(_mm256_set1_epi32(0x100), e));
    const auto plain = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(twoBytes(e), one))));
    return (plain | ~lowBits(count)) == ~0u;
}

// The 8 bits of x moved to the even bits of 16 (bit i to bit 2i).
constexpr unsigned spreadBits(unsigned x) {
    x = (x | x << 4) & 0x0F0F;
    x = (x | x << 2) & 0x3333;
    return (x | x << 1) & 0x5555;
}

// For each set of 8 bytes kept (a bit each), the shuffle that packs them to
// the front of 8 bytes.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kPackBytes = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned to = 0;
        for (unsigned byte = 0; byte < 8; ++byte)
            if (mask >> byte & 1) table[mask][to++] = static_cast<std::uint8_t>(byte);
        for (; to < 8; ++to) table[mask][to] = 0x80; // zero
    }
    return table;
}();

// Writes the first `count` (1 or more) of 8 plain entries as their bytes,
// packed: a 16-bit lane each, lead byte first, the second byte kept only for
// an entry of two; returns the last one's length.
ZEMBROLT_AVX2 inline unsigned putEntries(Byte*& o, __m256i e, unsigned count) {
    const __m256i two = twoBytes(e);
    // A two-byte entry goes out lead byte first; a one-byte entry's byte is
    // its low one.
    const __m256i swapped = _mm256_or_si256(_mm256_srli_epi32(e, 8), _mm256_slli_epi32(e, 8));
    const __m256i words = _mm256_blendv_epi8(e, swapped, two);
    const __m256i low = _mm256_and_si256(words, _mm256_set1_epi32(0xFFFF));
    const __m128i bytes = _mm_packus_epi32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1));
    // Per lane: the first byte kept always, the second for two; lanes past `count` not at all.
    const auto twos = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(two)));
    const unsigned lanes = lowBits(count);
    const unsigned keep = spreadBits(lanes) | spreadBits(twos & lanes) << 1;
    const __m128i control = _mm_set_epi64x(
        static_cast<long long>(std::bit_cast<std::uint64_t>(kPackBytes[keep >> 8])) + 0x0808080808080808ll,
        static_cast<long long>(std::bit_cast<std::uint64_t>(kPackBytes[keep & 0xFF])));
    const __m128i packed = _mm_shuffle_epi8(bytes, control);
    const unsigned firstHalf = static_cast<unsigned>(std::popcount(keep & 0xFF));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), packed);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o + firstHalf), _mm_unpackhi_epi64(packed, packed));
    o += static_cast<unsigned>(std::popcount(keep));
    return (twos >> (count - 1) & 1) ? 2 : 1;
}

ZEMBROLT_AVX2 const Byte* utf8ToCp936Avx2(const Byte* p, const Byte* end, Cp936Cursor& cursor,
                                          const std::uint16_t* entries) {
    Cp936Cursor at = cursor; // in registers: the bytes written could alias it
    __m128i lastUnits = _mm_setzero_si128(); // the half that holds the last character
    int lastIndex = -1;                        // and its lane; -1: at.base holds it
    while (end - p >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (asciiBlock(v)) {
            // A zero byte may end the text: the portable loop decides.
            if (!_mm256_testz_si256(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()), _mm256_set1_epi8(-1))) break;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at.o), v);
            at.o += 32;
            at.baseStart = at.o - 1;
            at.base = p[31];
            lastIndex = -1;
            p += 32;
            continue;
        }
        Utf8Window w;
        if (!decodeUtf8Window(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1), w)) break;
        unsigned lastLength;
        if (w.count <= 8) {
            // Most windows of Chinese: the two halves' characters in one
            // vector, one gather.
            const __m128i units = _mm_or_si128(
                w.first, _mm_shuffle_epi8(w.second, _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                                        kShiftLanes[w.firstCount].data()))));
            const __m256i e = entriesOf(units, entries);
            if (!plainEntries(e, w.count)) break;
            lastLength = putEntries(at.o, e, w.count);
            lastUnits = units;
            lastIndex = static_cast<int>(w.count - 1);
        } else {
            const unsigned secondCount = w.count - w.firstCount;
            const __m256i first = entriesOf(w.first, entries);
            const __m256i second = entriesOf(w.second, entries);
            // Both halves are checked before a byte is written.
            if (!plainEntries(first, w.firstCount) || !plainEntries(second, secondCount)) break;
            putEntries(at.o, first, w.firstCount);
            lastLength = putEntries(at.o, second, secondCount);
            lastUnits = w.second;
            lastIndex = static_cast<int>(secondCount - 1);
        }
        // The last character is the one a following mark may join; it is
        // taken out of its lane only when the loop ends.
        at.baseStart = at.o - lastLength;
        p += w.size;
    }
    if (lastIndex >= 0) {
        alignas(16) std::uint16_t units[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(units), lastUnits);
        at.base = units[lastIndex];
    }
    cursor = at;
    return p;
}

// ---- Base64 ----

// Encoding, 24 bytes in and 32 characters out a round. Each 32-bit lane
// gets the bytes of one group of three as b1 b0 b2 b1, so that its low half
// reads aaaaaabb bbbbcccc and its high half bbbbcccc ccdddddd; two multiplies
// move the four six-bit fields into bytes of their own, and a lookup by
// range turns each into its character.
ZEMBROLT_AVX2 const Byte* base64EncodeAvx2(const Byte* p, const Byte* end, char* o) {
    const __m256i groups = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10, //
                                            1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    // What to add to a field's value for its character, by range: 0..25 'A',
    // 26..51 'a', 52..61 '0', 62 '+', 63 '/'.
    const __m256i offsets = _mm256_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0, //
                                             65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0);
    while (end - p >= 32) { // 24 used, 28 read
        // 12 bytes for each half: bytes 0..11 and 12..23.
        const __m256i in = _mm256_shuffle_epi8(
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1),
            groups);
        // Low half: aaaaaa into byte 0 (mulhi by 2^6), bbbbbb into byte 1
        // (mullo by 2^4); high half: cccccc into byte 2, dddddd into byte 3.
        const __m256i ac = _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0FC0FC00)),
                                              _mm256_set1_epi32(0x04000040));
        const __m256i bd = _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003F03F0)),
                                              _mm256_set1_epi32(0x01000010));
        const __m256i values = _mm256_or_si256(ac, bd);
        // Range index: 0 for 0..25, 1 for 26..51, 2..13 for 52..63.
        const __m256i range =
            _mm256_sub_epi8(_mm256_subs_epu8(values, _mm256_set1_epi8(51)), _mm256_cmpgt_epi8(values, _mm256_set1_epi8(25)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                            _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, range)));
        p += 24, o += 32;
    }
    return p;
}

// Decoding, 32 characters in and 24 bytes out a round: each character's
// value by its range (a character of none of them, "=" or a line break
// among them, ends the run), two multiply-adds join each group's four values
// into its 24 bits, and shuffles pack the three bytes of every lane
// together, first byte first.
[[gnu::always_inline]] ZEMBROLT_AVX2 inline __m256i within(__m256i c, char low, char high) {
    return _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8(static_cast<char>(low - 1))),
                            _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(high + 1)), c));
}

ZEMBROLT_AVX2 const Byte* base64DecodeAvx2(const Byte* p, const Byte* end, Byte* o) {
    // Lane k's 24 bits hold its bytes high first: bytes 2, 1, 0 of each lane.
    const __m256i pack = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, //
                                          2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    while (end - p >= 32) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        // Bytes 80 and up are negative: in no range.
        const __m256i upper = within(c, 'A', 'Z'), lower = within(c, 'a', 'z'), digit = within(c, '0', '9');
        const __m256i plus = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('+'));
        const __m256i slash = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'));
        const __m256i any = _mm256_or_si256(_mm256_or_si256(upper, lower), _mm256_or_si256(digit, _mm256_or_si256(plus, slash)));
        if (_mm256_movemask_epi8(any) != -1) break;
        const __m256i shift = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi8(-65)), _mm256_and_si256(lower, _mm256_set1_epi8(-71))),
            _mm256_or_si256(_mm256_and_si256(digit, _mm256_set1_epi8(4)),
                            _mm256_or_si256(_mm256_and_si256(plus, _mm256_set1_epi8(19)),
                                            _mm256_and_si256(slash, _mm256_set1_epi8(16)))));
        const __m256i values = _mm256_add_epi8(c, shift);
        // a·64 + b and c·64 + d in 16 bits, then (a·64 + b)·4096 + c·64 + d.
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        const __m256i joined = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        // 12 bytes at the front of each half, then the halves side by side.
        const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(joined, pack),
                                                           _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(packed));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 16), _mm256_extracti128_si256(packed, 1));
        p += 32, o += 24;
    }
    return p;
}

} // namespace

constinit const Kernels kAvx2Kernels{
    .utf16leToUtf8 = utf16leToUtf8Avx2,
    .utf16leToCp936 = utf16leToCp936Avx2,
    .utf8ToCp936 = utf8ToCp936Avx2,
    .base64Encode = base64EncodeAvx2,
    .base64Decode = base64DecodeAvx2,
    .utf8ToUtf16le = utf8ToUtf16leAvx2,
};

} // namespace textconv::simd
