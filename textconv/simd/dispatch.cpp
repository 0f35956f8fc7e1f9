// Which kernels run: the best level the processor runs, unless ZEMBROLT_SIMD
// asks for a lower one (for a user whose results look wrong, and for
// benchmarks that set the levels side by side) or a test forces one.
#include "textconv/simd/kernels.h"

#include "textconv/simd/cpu_features.h"
#if defined(ZEMBROLT_SIMD_X86)
#include "textconv/simd/x86_kernels.h"
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace textconv::simd {
namespace {

constexpr Kernels kPortable{};

constexpr Level kLevels[] = {Level::Portable, Level::Avx2, Level::Avx512};

// Read once, at the first conversion: the warning goes out once a process.
Level chosenLevel() {
    static const Level chosen = [] {
        const LevelChoice choice = chooseLevel(std::getenv("ZEMBROLT_SIMD"), bestLevel());
        if (!choice.warning.empty()) std::fprintf(stderr, "%s\n", choice.warning.c_str());
        return choice.level;
    }();
    return chosen;
}

std::atomic<int> forced{-1};

} // namespace

Level bestLevel() {
    static const Level best = processorLevel();
    return best;
}

Level activeLevel() {
    const int f = forced.load(std::memory_order_relaxed);
    return f < 0 ? chosenLevel() : static_cast<Level>(f);
}

const Kernels& kernels() {
    switch (activeLevel()) {
#if defined(ZEMBROLT_SIMD_X86)
    case Level::Avx512:
        return kAvx512Kernels;
    case Level::Avx2:
        return kAvx2Kernels;
#endif
    default:
        return kPortable;
    }
}

void forceLevel(std::optional<Level> level) {
    if (level && *level > bestLevel()) level = bestLevel();
    forced.store(level ? static_cast<int>(*level) : -1, std::memory_order_relaxed);
}

std::string_view levelName(Level level) {
    switch (level) {
    case Level::Avx2:
        return "avx2";
    case Level::Avx512:
        return "avx512";
    case Level::Portable:
        break;
    }
    return "portable";
}

LevelChoice chooseLevel(const char* setting, Level best) {
    if (setting == nullptr || *setting == '\0') return {best, {}};
    const std::string_view asked = setting;
    const std::string prefix = "zembrolt: ZEMBROLT_SIMD=" + std::string(asked) + ": ";
    const std::string fallback = "; using " + std::string(levelName(best));
    for (Level level : kLevels) {
        if (levelName(level) != asked) continue;
        if (level <= best) return {level, {}};
        return {best, prefix + "this processor cannot run it" + fallback};
    }
    return {best, prefix + "no such level (portable, avx2 or avx512)" + fallback};
}

} // namespace textconv::simd
