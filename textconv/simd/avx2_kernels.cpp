// The AVX2 kernels (kernels.h): the conversions from UTF-16 alone.
// cpu_features_*.cpp check for the feature ZEMBROLT_AVX2 below names.
#include "textconv/simd/x86_kernels.h"

#include <cstring>

#include <immintrin.h>

namespace textconv::simd {
namespace {

using utf::Byte;

#define ZEMBROLT_AVX2 __attribute__((target("avx2")))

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

} // namespace

constinit const Kernels kAvx2Kernels{
    .utf16leToUtf8 = utf16leToUtf8Avx2,
    .utf16leToCp936 = utf16leToCp936Avx2,
};

} // namespace textconv::simd
