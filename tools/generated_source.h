// What the generators share: how they fail, and how they write their file.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tools {

// One line naming the tool and why, and the build fails.
[[noreturn]] inline void fail(const char* tool, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", tool, why.c_str());
    std::exit(1);
}

// Writes `text` to `path` whole or not at all: a build stopped halfway
// leaves no table.
inline void writeWhole(const char* tool, const std::string& path, const std::string& text) {
    {
        std::ofstream file(path + ".part", std::ios::binary);
        file << text;
        if (!file.flush()) fail(tool, "cannot write " + path);
    }
    if (std::rename((path + ".part").c_str(), path.c_str()) != 0) fail(tool, "cannot write " + path);
}

} // namespace tools
