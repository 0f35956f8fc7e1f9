// The steps of 16 bytes that the portable loops take on SSE2, which every
// x86-64 processor has (so they are picked when compiling, not at run time).
// Each step takes whole blocks from where it is given and stops at the block
// that holds what ends its run, or where less than a block remains; the
// portable loop that called it goes on from there a byte or a unit at a time.
// Where SSE2 is missing, no step takes anything.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textconv::simd {

using StepByte = unsigned char;

#if defined(__SSE2__)

// Bytes below 0x80 copied as they are; true when it stopped at another byte
// (p and o at it).
inline bool copyAsciiBlocks(const StepByte*& p, const StepByte* end, StepByte*& o) {
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
        if (const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v))) {
            const int n = std::countr_zero(high);
            p += n, o += n;
            return true;
        }
        p += 16, o += 16;
    }
    return false;
}

// The same, stopping at a zero byte as well.
inline bool copyNonZeroAsciiBlocks(const StepByte*& p, const StepByte* end, StepByte*& o) {
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
        const auto stops = static_cast<unsigned>(_mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        if (stops != 0) {
            const int n = std::countr_zero(stops);
            p += n, o += n;
            return true;
        }
        p += 16, o += 16;
    }
    return false;
}

// Bytes below 0x80 written as UTF-16LE units.
inline bool widenAsciiBlocks(const StepByte*& p, const StepByte* end, StepByte*& o) {
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpackhi_epi8(v, zero));
        if (const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v))) {
            const int n = std::countr_zero(high);
            p += n, o += 2 * n;
            return true;
        }
        p += 16, o += 32;
    }
    return false;
}

// UTF-16LE units below 0x80 written as bytes, 8 units a block.
inline bool narrowAsciiBlocks(const StepByte*& p, const StepByte* end, StepByte*& o) {
    const __m128i mask = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
        const auto ascii = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, mask), zero)));
        if (ascii != 0xFFFF) {
            const int n = std::countr_zero(~ascii) / 2;
            p += 2 * n, o += n;
            return true;
        }
        p += 16, o += 8;
    }
    return false;
}

// Whether a block of p[i..size) holds byte a, b or c; i moves past the
// blocks that hold none of them.
inline bool blocksHoldAnyOf(const StepByte* p, std::size_t size, std::size_t& i, StepByte a, StepByte b,
                            StepByte c) {
    const __m128i va = _mm_set1_epi8(static_cast<char>(a)), vb = _mm_set1_epi8(static_cast<char>(b)),
                  vc = _mm_set1_epi8(static_cast<char>(c));
    for (; size - i >= 16; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                                          _mm_cmpeq_epi8(v, vc));
        if (_mm_movemask_epi8(hits) != 0) return true;
    }
    return false;
}

// Moves i, a count of UTF-16LE units at p, past blocks of 8 units none of
// which is zero.
inline void skipNonZeroUnitBlocks(const StepByte* p, std::size_t units, std::size_t& i) {
    const __m128i zero = _mm_setzero_si128();
    while (units - i >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(v, zero)) != 0) break;
        i += 8;
    }
}

#else

inline bool copyAsciiBlocks(const StepByte*&, const StepByte*, StepByte*&) { return false; }
inline bool copyNonZeroAsciiBlocks(const StepByte*&, const StepByte*, StepByte*&) { return false; }
inline bool widenAsciiBlocks(const StepByte*&, const StepByte*, StepByte*&) { return false; }
inline bool narrowAsciiBlocks(const StepByte*&, const StepByte*, StepByte*&) { return false; }
inline bool blocksHoldAnyOf(const StepByte*, std::size_t, std::size_t&, StepByte, StepByte, StepByte) {
    return false;
}
inline void skipNonZeroUnitBlocks(const StepByte*, std::size_t, std::size_t&) {}

#endif

} // namespace textconv::simd
