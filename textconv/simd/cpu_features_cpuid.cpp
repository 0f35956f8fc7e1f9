// The compiler's CPUID built-ins, where the C library keeps no record of the
// features that a C++ compiler can read (clang builds, the Windows build).
#include "textconv/simd/cpu_features.h"

namespace textconv::simd {

Level processorLevel() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi2") &&
        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
        __builtin_cpu_supports("popcnt"))
        return Level::Avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt"))
        return Level::Avx2;
    return Level::Portable;
}

} // namespace textconv::simd
