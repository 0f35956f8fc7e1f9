// The table of texts that code page 936 does not hold
// (tests/data/beyond-code-page-936.txt), for every test that checks that no
// character typed is lost.
#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

struct BeyondCodePage {
    std::string name;
    std::string text; // UTF-8
};

inline std::vector<BeyondCodePage> beyondCodePage936() {
    std::ifstream file(ZEMBROLT_BEYOND_CODE_PAGE, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " ZEMBROLT_BEYOND_CODE_PAGE);
    std::vector<BeyondCodePage> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) throw std::runtime_error("a line without a tab: " + line);
        rows.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return rows;
}

} // namespace testsupport
