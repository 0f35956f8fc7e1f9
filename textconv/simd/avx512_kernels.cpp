// The AVX-512 kernels (kernels.h). cpu_features_*.cpp check for every
// feature that ZEMBROLT_AVX512 below lets the compiler use.
#include "textconv/simd/x86_kernels.h"

#include <array>
#include <bit>
#include <string_view>

// GCC 12's AVX-512 headers start masked operations from an undefined vector
// and warn about it.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace textconv::simd {
namespace {

using utf::Byte;

// AVX-512 with byte compression and byte permutes (VBMI2, VBMI): a block's
// characters are widened to one 32-bit lane each, turned into their bytes
// there, and the bytes each lane keeps are packed together with one compress
// and stored with one masked store, so nothing is written past the result's
// bound.
#define ZEMBROLT_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,avx512vbmi,bmi,bmi2,popcnt")))

// Per 32-bit lane: byte 0 kept always, byte 1 where `second`, byte 2 where `third`.
ZEMBROLT_AVX512 inline __mmask64 keptBytes(__mmask16 lanes, __mmask16 second, __mmask16 third) {
    return _pdep_u64(lanes, 0x1111111111111111ull) | _pdep_u64(second, 0x2222222222222222ull) |
           _pdep_u64(third, 0x4444444444444444ull);
}

// Packs the kept bytes of `w` to o; returns how many.
ZEMBROLT_AVX512 inline unsigned storeKept(Byte* o, __mmask64 keep, __m512i w) {
    const auto n = static_cast<unsigned>(_mm_popcnt_u64(keep));
    _mm512_mask_storeu_epi8(o, _bzhi_u64(~0ull, n), _mm512_maskz_compress_epi8(keep, w));
    return n;
}

// Writes the code page 936 bytes of the code points in `c` (lanes `lanes`,
// `count` of them from the first), whose table entries are `e`; false, with
// nothing written, when an entry is no plain bytes (a mark, U+0000).
ZEMBROLT_AVX512 inline bool putEntries(Cp936Cursor& at, __m512i c, __m512i e, __mmask16 lanes, unsigned count) {
    const __mmask16 two = _mm512_mask_cmpge_epu32_mask(lanes, e, _mm512_set1_epi32(0x8000));
    const __mmask16 one =
        _mm512_mask_cmplt_epu32_mask(lanes, _mm512_sub_epi32(e, _mm512_set1_epi32(1)), _mm512_set1_epi32(0xFF));
    if ((two | one) != lanes) return false;
    // A two-byte entry goes out lead byte first.
    const __m512i swapped =
        _mm512_and_si512(_mm512_or_si512(_mm512_srli_epi32(e, 8), _mm512_slli_epi32(e, 8)), _mm512_set1_epi32(0xFFFF));
    const __m512i w = _mm512_mask_blend_epi32(two, e, swapped);
    const unsigned n = storeKept(at.o, keptBytes(lanes, two, 0), w);
    // The last character is the one a following mark may join.
    const unsigned last = count - 1;
    at.base = static_cast<char32_t>(_mm_cvtsi128_si32(
        _mm512_castsi512_si128(_mm512_permutexvar_epi32(_mm512_set1_epi32(static_cast<int>(last)), c))));
    at.baseStart = at.o + n - (two >> last & 1 ? 2 : 1);
    at.o += n;
    return true;
}

// The table entries of the code points in `c` at lanes `gather` (masked
// lanes give 0). The gather reads 4 bytes at each entry: padding follows
// the table, so the last entry's read stays inside it.
ZEMBROLT_AVX512 inline __m512i entriesOf(__m512i c, __mmask16 gather, const std::uint16_t* entries) {
    return _mm512_and_si512(_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), gather, c, entries, 2),
                            _mm512_set1_epi32(0xFFFF));
}

// Sixteen UTF-16LE units all below 0x80 go out as 16 bytes; false, with
// nothing written, for any other.
ZEMBROLT_AVX512 inline bool narrowAsciiBlock(__m256i units, Byte* o) {
    if (!_mm256_testz_si256(units, _mm256_set1_epi16(static_cast<short>(0xFF80)))) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_cvtepi16_epi8(units));
    return true;
}

// Whether a lane holds a surrogate, which the portable loops pair up.
ZEMBROLT_AVX512 inline bool anySurrogate(__m512i u) {
    return _mm512_cmpeq_epi32_mask(_mm512_and_si512(u, _mm512_set1_epi32(0xF800)), _mm512_set1_epi32(0xD800)) != 0;
}

ZEMBROLT_AVX512 const Byte* utf16leToUtf8Avx512(const Byte* p, const Byte* end, Byte*& out) {
    Byte* o = out;
    const __m512i six = _mm512_set1_epi32(0x3F);
    while (end - p >= 32) {
        const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (narrowAsciiBlock(raw, o)) {
            p += 32, o += 16;
            continue;
        }
        const __m512i u = _mm512_cvtepu16_epi32(raw);
        if (anySurrogate(u)) break;
        const __mmask16 ascii = _mm512_cmplt_epu32_mask(u, _mm512_set1_epi32(0x80));
        const __mmask16 three = _mm512_cmpge_epu32_mask(u, _mm512_set1_epi32(0x800));
        const __m512i w2 = _mm512_or_si512(
            _mm512_or_si512(_mm512_set1_epi32(0x80C0), _mm512_srli_epi32(u, 6)),
            _mm512_slli_epi32(_mm512_and_si512(u, six), 8));
        const __m512i w3 = _mm512_or_si512(
            _mm512_or_si512(_mm512_set1_epi32(0x8080E0), _mm512_srli_epi32(u, 12)),
            _mm512_or_si512(_mm512_slli_epi32(_mm512_and_si512(_mm512_srli_epi32(u, 6), six), 8),
                            _mm512_slli_epi32(_mm512_and_si512(u, six), 16)));
        const __m512i w = _mm512_mask_blend_epi32(three, _mm512_mask_blend_epi32(ascii, w2, u), w3);
        o += storeKept(o, keptBytes(0xFFFF, static_cast<__mmask16>(~ascii), three), w);
        p += 32;
    }
    out = o;
    return p;
}

ZEMBROLT_AVX512 const Byte* utf16leToCp936Avx512(const Byte* p, const Byte* end, Cp936Cursor& cursor,
                                                 const std::uint16_t* entries) {
    Cp936Cursor at = cursor; // in registers: the bytes written could alias it
    while (end - p >= 32) {
        const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        if (narrowAsciiBlock(raw, at.o)) { // code page 936 reads ASCII as itself
            passAsciiBlock(at, p);
            continue;
        }
        const __m512i u = _mm512_cvtepu16_epi32(raw);
        if (anySurrogate(u)) break;
        // ASCII is itself (the portable loops copy it without reading the table).
        const __mmask16 ascii = _mm512_cmplt_epu32_mask(u, _mm512_set1_epi32(0x80));
        const __m512i e = _mm512_mask_blend_epi32(ascii, entriesOf(u, static_cast<__mmask16>(~ascii), entries), u);
        if (!putEntries(at, u, e, 0xFFFF, 16)) break;
        p += 32;
    }
    cursor = at;
    return p;
}

// The characters of a window of UTF-8 (64 bytes, not all of them ASCII)
// that start in its first 62 bytes, at most 32, one UTF-16 unit a lane, and
// the bytes they take. False, for the portable loops to decide, when the
// window holds a byte other than ASCII, a continuation byte or the lead byte
// of two or three bytes, or a sequence with continuation bytes missing or to
// spare, an overlong form or a surrogate.
struct Utf8Block {
    __m512i units;
    unsigned count;
    unsigned size;
    __mmask32 wide; // the lanes of characters beyond ASCII
};

ZEMBROLT_AVX512 inline bool decodeUtf8Block(__m512i v, __mmask64 high, Utf8Block& block) {
    const __m512i six = _mm512_set1_epi16(0x3F);
    // Each byte's kind; a window with any other byte (C0, C1, F0..FF) is left alone.
    const __mmask64 cont = _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(0xBF))) & high;
    const __mmask64 lead2 = _mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(0xC2))) &
                            _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(0xDF)));
    const __mmask64 lead3 = _mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(0xE0))) &
                            _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(0xEF)));
    if ((~high | cont | lead2 | lead3) != ~0ull) return false;
    const std::uint64_t leads = ~cont;
    const std::uint64_t mine = _pdep_u64(0xFFFFFFFFull, leads & 0x3FFFFFFFFFFFFFFFull);
    if (mine == 0) return false;
    // The block ends where the next character starts, or with the window.
    const auto lastLead = static_cast<unsigned>(63 - std::countl_zero(mine));
    const std::uint64_t rest = leads >> lastLead >> 1;
    const unsigned size = rest != 0 ? lastLead + 1 + static_cast<unsigned>(std::countr_zero(rest)) : 64;
    // Continuation bytes exactly where those characters need them.
    const std::uint64_t expected = ((lead2 | lead3) & mine) << 1 | (lead3 & mine) << 2;
    if (expected != (cont & _bzhi_u64(~0ull, size))) return false;

    // Each character's bytes, one character a 16-bit lane: the offsets of
    // their first bytes packed together, then two byte permutes: the first
    // byte high and the second low, and the third byte (what follows, for
    // the shorter ones).
    const __m512i offsets = _mm512_cvtepu8_epi16(_mm512_castsi512_si256(_mm512_maskz_compress_epi8(
        mine, _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42,
                              41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20,
                              19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0))));
    const __m512i b01 = _mm512_permutexvar_epi8(
        _mm512_or_si512(_mm512_slli_epi16(offsets, 8), _mm512_add_epi16(offsets, _mm512_set1_epi16(1))), v);
    const __m512i b2 = _mm512_and_si512(
        _mm512_permutexvar_epi8(_mm512_add_epi16(offsets, _mm512_set1_epi16(2)), v), six);
    const __m512i b0 = _mm512_srli_epi16(b01, 8);
    const __m512i b1 = _mm512_and_si512(b01, six);
    // 110xxxxx 10yyyyyy: xxxxx yyyyyy; 1110xxxx 10yyyyyy 10zzzzzz: xxxx yyyyyy zzzzzz.
    const __m512i c2 = _mm512_or_si512(_mm512_and_si512(_mm512_slli_epi16(b0, 6), _mm512_set1_epi16(0x07C0)), b1);
    const __m512i c3 = _mm512_ternarylogic_epi32(
        _mm512_and_si512(_mm512_slli_epi16(b01, 4), _mm512_set1_epi16(static_cast<short>(0xF000))),
        _mm512_slli_epi16(b1, 6), b2, 0xFE); // a | b | c
    const auto l2 = static_cast<__mmask32>(_pext_u64(lead2, mine));
    const auto l3 = static_cast<__mmask32>(_pext_u64(lead3, mine));
    const __m512i c = _mm512_mask_blend_epi16(l3, _mm512_mask_blend_epi16(l2, b0, c2), c3);
    // No overlong three-byte form, no surrogate (lead bytes C2 and up rule
    // out overlong two-byte forms).
    if (_mm512_mask_cmplt_epu16_mask(l3, c, _mm512_set1_epi16(0x800)) |
        _mm512_mask_cmpeq_epi16_mask(l3, _mm512_and_si512(c, _mm512_set1_epi16(static_cast<short>(0xF800))),
                                     _mm512_set1_epi16(static_cast<short>(0xD800))))
        return false;
    block = {c, static_cast<unsigned>(std::popcount(mine)), size, static_cast<__mmask32>(l2 | l3)};
    return true;
}

// A window of 64 bytes at a time, its characters read by decodeUtf8Block.
ZEMBROLT_AVX512 const Byte* utf8ToCp936Avx512(const Byte* p, const Byte* end, Cp936Cursor& cursor,
                                              const std::uint16_t* entries) {
    Cp936Cursor at = cursor; // in registers: the bytes written could alias it
    __m512i lastCodes = _mm512_setzero_si512(); // the last block's characters
    int lastIndex = -1;                          // and the last one's lane; -1: at.base holds it
    while (end - p >= 64) {
        const __m512i v = _mm512_loadu_si512(p);
        const __mmask64 high = _mm512_movepi8_mask(v);
        if (high == 0) {
            // A zero byte may end the text: the portable loop decides.
            if (_mm512_testn_epi8_mask(v, v) != 0) break;
            _mm512_storeu_si512(at.o, v);
            at.o += 64;
            at.baseStart = at.o - 1;
            at.base = p[63];
            lastIndex = -1;
            p += 64;
            continue;
        }
        Utf8Block block;
        if (!decodeUtf8Block(v, high, block)) break;
        const __m512i c = block.units;
        const unsigned count = block.count, size = block.size;
        const auto lanes = static_cast<__mmask32>(_bzhi_u32(~0u, count));

        // The table entries of the block's characters, gathered 16 at a time
        // (a second gather only for a block of more than 16); ASCII is itself
        // (the portable loops copy it without reading the table). The gather
        // reads 4 bytes at each entry: padding follows the table, so the last
        // entry's read stays inside it.
        const __mmask32 wide = block.wide;
        // (Not entriesOf: the permute below keeps only each lane's low half,
        // so its masking of the high half would be work for nothing.)
        const __m512i firstEntries = _mm512_mask_i32gather_epi32(
            _mm512_setzero_si512(), static_cast<__mmask16>(wide), _mm512_cvtepu16_epi32(_mm512_castsi512_si256(c)),
            entries, 2);
        __m512i moreEntries = _mm512_setzero_si512();
        if (wide >> 16)
            moreEntries = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), static_cast<__mmask16>(wide >> 16),
                                                      _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(c, 1)), entries,
                                                      2);
        // The low halves of both gathers' lanes, in order, with one permute.
        const __m512i evenUnits = _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30,
                                                   28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
        const __m512i e =
            _mm512_mask_blend_epi16(wide, c, _mm512_permutex2var_epi16(firstEntries, evenUnits, moreEntries));

        // Every entry plain bytes: two (0x8000 and up) or one (1..0xFF).
        const __mmask32 two = _mm512_movepi16_mask(e) & lanes;
        const __mmask32 one = _mm512_mask_cmplt_epu16_mask(lanes & ~two, _mm512_sub_epi16(e, _mm512_set1_epi16(1)),
                                                           _mm512_set1_epi16(0xFF));
        if ((two | one) != lanes) break;
        // Each lane's bytes turned round: the lead byte of two first, then
        // the last byte, which every entry has.
        const __m512i w = _mm512_shldi_epi16(e, e, 8);
        const __mmask64 keep = _pdep_u64(lanes, 0xAAAAAAAAAAAAAAAAull) | _pdep_u64(two, 0x5555555555555555ull);
        const unsigned n = storeKept(at.o, keep, w);
        // The last character is the one a following mark may join; it is
        // taken out of its lane only when the loop ends.
        const unsigned last = count - 1;
        lastCodes = c;
        lastIndex = static_cast<int>(last);
        at.baseStart = at.o + n - (two >> last & 1 ? 2 : 1);
        at.o += n;
        p += size;
    }
    if (lastIndex >= 0)
        at.base = static_cast<char32_t>(static_cast<std::uint16_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(
            _mm512_permutexvar_epi16(_mm512_set1_epi16(static_cast<short>(lastIndex)), lastCodes)))));
    cursor = at;
    return p;
}

// UTF-8 to UTF-16LE a block at a time as above: 64 bytes of ASCII widened
// whole, else the block's characters stored one unit each with one masked
// store.
ZEMBROLT_AVX512 const Byte* utf8ToUtf16leAvx512(const Byte* p, const Byte* end, Byte*& out) {
    Byte* o = out;
    while (end - p >= 64) {
        const __m512i v = _mm512_loadu_si512(p);
        const __mmask64 high = _mm512_movepi8_mask(v);
        if (high == 0) {
            _mm512_storeu_si512(o, _mm512_cvtepu8_epi16(_mm512_castsi512_si256(v)));
            _mm512_storeu_si512(o + 64, _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(v, 1)));
            p += 64, o += 128;
            continue;
        }
        Utf8Block block;
        if (!decodeUtf8Block(v, high, block)) break;
        _mm512_mask_storeu_epi16(o, static_cast<__mmask32>(_bzhi_u32(~0u, block.count)), block.units);
        p += block.size, o += 2 * block.count;
    }
    out = o;
    return p;
}

// Base64 with byte permutes (VBMI): each 32-bit lane gets the bytes of one
// group of three, ordered so that one multishift puts each character's six
// bits in a byte of its own, and a permute through the alphabet turns them
// into characters. 48 bytes in, 64 characters out a round.
ZEMBROLT_AVX512 const Byte* base64EncodeAvx512(const Byte* p, const Byte* end, char* o) {
    const __m512i alphabet = _mm512_loadu_si512("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    // Lane k: bytes 3k+1, 3k, 3k+2, 3k+1, so its low half is the first two
    // bytes read high first, and its high half the last two.
    const __m512i groups = _mm512_setr_epi32(0x01020001, 0x04050304, 0x07080607, 0x0a0b090a, 0x0d0e0c0d, 0x10110f10,
                                             0x13141213, 0x16171516, 0x191a1819, 0x1c1d1b1c, 0x1f201e1f, 0x22232122,
                                             0x25262425, 0x28292728, 0x2b2c2a2b, 0x2e2f2d2e);
    // Where each character's six bits start in its 64-bit pair of lanes:
    // 10, 4, 22, 16 in the first lane, 32 more in the second.
    const __m512i fields = _mm512_set1_epi64(0x3036242a1016040a);
    while (end - p >= 64) { // 48 used, 64 read
        const __m512i bytes = _mm512_permutexvar_epi8(groups, _mm512_loadu_si512(p));
        const __m512i sixes = _mm512_multishift_epi64_epi8(fields, bytes);
        _mm512_storeu_si512(o, _mm512_permutexvar_epi8(sixes, alphabet));
        p += 48, o += 64;
    }
    return p;
}

// Each ASCII byte's value in the Base64 alphabet; 0x80 for a byte outside it.
constexpr std::array<std::uint8_t, 128> kBase64Values = [] {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<std::uint8_t, 128> values{};
    values.fill(0x80);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        values[static_cast<std::size_t>(alphabet[i])] = static_cast<std::uint8_t>(i);
    return values;
}();

// Base64 decoding, 64 characters in and 48 bytes out a round: one permute
// through the table above gives each character's value (a byte at or above
// 0x80, or a value marked 0x80, ends the run), two multiply-adds join each
// group's four values into its 24 bits, and a permute packs the three bytes
// of every 32-bit lane together, first byte first.
ZEMBROLT_AVX512 const Byte* base64DecodeAvx512(const Byte* p, const Byte* end, Byte* o) {
    const __m512i low = _mm512_loadu_si512(kBase64Values.data());
    const __m512i high = _mm512_loadu_si512(kBase64Values.data() + 64);
    // Lane k's 24 bits hold its bytes high first: take bytes 2, 1, 0 of it.
    alignas(64) static constexpr std::array<std::uint8_t, 64> kPack = [] {
        std::array<std::uint8_t, 64> pack{};
        for (std::size_t j = 0; j < 48; ++j) pack[j] = static_cast<std::uint8_t>(4 * (j / 3) + 2 - j % 3);
        return pack;
    }();
    const __m512i pack = _mm512_load_si512(kPack.data());
    while (end - p >= 64) {
        const __m512i chars = _mm512_loadu_si512(p);
        const __m512i values = _mm512_permutex2var_epi8(low, chars, high);
        if (_mm512_movepi8_mask(_mm512_or_si512(chars, values)) != 0) break;
        // a·64 + b and c·64 + d in 16 bits, then (a·64 + b)·4096 + c·64 + d.
        const __m512i pairs = _mm512_maddubs_epi16(values, _mm512_set1_epi32(0x01400140));
        const __m512i groups = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00011000));
        _mm512_mask_storeu_epi8(o, (std::uint64_t{1} << 48) - 1, _mm512_permutexvar_epi8(pack, groups));
        p += 64, o += 48;
    }
    return p;
}

} // namespace

constinit const Kernels kAvx512Kernels{
    .utf16leToUtf8 = utf16leToUtf8Avx512,
    .utf16leToCp936 = utf16leToCp936Avx512,
    .utf8ToCp936 = utf8ToCp936Avx512,
    .base64Encode = base64EncodeAvx512,
    .base64Decode = base64DecodeAvx512,
    .utf8ToUtf16le = utf8ToUtf16leAvx512,
};

} // namespace textconv::simd
