// A processor without kernels of its own: the portable loops.
#include "textconv/simd/cpu_features.h"

namespace textconv::simd {

Level processorLevel() { return Level::Portable; }

} // namespace textconv::simd
