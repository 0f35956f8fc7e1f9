// Running a test at each vector level this processor has (simd/kernels.h).
#pragma once

#include "textconv/simd/kernels.h"

#include <optional>
#include <vector>

namespace testsupport {

// Runs the test body at one level and puts the chosen level back afterwards.
class AtLevel {
public:
    explicit AtLevel(textconv::simd::Level level) { textconv::simd::forceLevel(level); }
    ~AtLevel() { textconv::simd::forceLevel(std::nullopt); }
    AtLevel(const AtLevel&) = delete;
    AtLevel& operator=(const AtLevel&) = delete;
};

// The levels above the portable loops that this processor runs.
inline std::vector<textconv::simd::Level> fasterLevels() {
    std::vector<textconv::simd::Level> levels;
    for (textconv::simd::Level level : {textconv::simd::Level::Avx2, textconv::simd::Level::Avx512})
        if (textconv::simd::bestLevel() >= level) levels.push_back(level);
    return levels;
}

// Every level this processor runs, the portable loops first.
inline std::vector<textconv::simd::Level> everyLevel() {
    std::vector<textconv::simd::Level> levels = fasterLevels();
    levels.insert(levels.begin(), textconv::simd::Level::Portable);
    return levels;
}

} // namespace testsupport
