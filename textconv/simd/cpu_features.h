// How the dispatch learns which vector instructions the processor runs: one
// question, one file for each way to ask it (CMake picks the file):
//   cpu_features_glibc.cpp  the C library's record (GCC builds on glibc, x86-64)
//   cpu_features_cpuid.cpp  the compiler's CPUID built-ins (other x86-64 builds:
//                           clang, the Windows build)
//   cpu_features_none.cpp   other processors, which have no kernels here
#pragma once

#include "textconv/simd/kernels.h"

namespace textconv::simd {

// The highest level whose instructions this processor runs, every one of
// them: a level's kernel files (x86_kernels.h) name the same features.
Level processorLevel();

} // namespace textconv::simd
