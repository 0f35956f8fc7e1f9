// The kernels of the x86-64 levels, one file a level (CMake builds them on
// x86-64 only); dispatch.cpp picks the table of the level in force.
#pragma once

#include "textconv/simd/kernels.h"

namespace textconv::simd {

extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;

// After a block of 16 ASCII units written as 16 bytes: the last of them is
// the character a following combining mark joins.
inline void passAsciiBlock(Cp936Cursor& at, const utf::Byte*& p) {
    at.o += 16;
    at.baseStart = at.o - 1;
    at.base = p[30];
    p += 32;
}

} // namespace textconv::simd
