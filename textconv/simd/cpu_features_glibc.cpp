// The C library has read the processor's features before the program
// starts; asking it costs nothing, where the compiler's own check reads them
// again with CPUID, which a virtual machine's host answers slowly (a tenth of
// a millisecond, as much as a short conversion takes). glibc 2.33 on; its
// header is written in C, which GCC's C++ takes and clang's does not (_Bool).
#include "textconv/simd/cpu_features.h"

#include <sys/platform/x86.h>

namespace textconv::simd {

Level processorLevel() {
    if (CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) && CPU_FEATURE_ACTIVE(AVX512VL) &&
        CPU_FEATURE_ACTIVE(AVX512_VBMI2) && CPU_FEATURE_ACTIVE(AVX512_VBMI) && CPU_FEATURE_ACTIVE(BMI1) &&
        CPU_FEATURE_ACTIVE(BMI2) && CPU_FEATURE_ACTIVE(POPCNT))
        return Level::Avx512;
    if (CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(POPCNT)) return Level::Avx2;
    return Level::Portable;
}

} // namespace textconv::simd
