// The recorded snippet corpus (tests/data/snippet-corpus.txt): what the
// window, the command line and the batch made for texts that code page 936
// holds, before the program's middle moved to Unicode. Every later build
// must give the same bytes for them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The status host the corpus was recorded on.
inline constexpr std::string_view kCorpusHost = "amos1.taobao.com";

struct CorpusCase {
    std::string service, site, style, account, hover, web, forum, chat;
};

// A field as the recorder escaped it, read back.
inline std::string unescapedField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out.push_back(field[i]);
            continue;
        }
        const char c = field[++i];
        if (c == 't') out.push_back('\t');
        else if (c == 'n') out.push_back('\n');
        else if (c == 'r') out.push_back('\r');
        else if (c == 'x' && i + 2 < field.size()) {
            out.push_back(static_cast<char>(std::strtol(std::string(field.substr(i + 1, 2)).c_str(), nullptr, 16)));
            i += 2;
        } else out.push_back(c);
    }
    return out;
}

inline std::vector<CorpusCase> snippetCorpus() {
    std::ifstream file(ZEMBROLT_SNIPPET_CORPUS, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " ZEMBROLT_SNIPPET_CORPUS);
    std::vector<CorpusCase> cases;
    for (std::string line; std::getline(file, line);) {
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(unescapedField(std::string_view(line).substr(start, tab - start)));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (fields.size() != 8) throw std::runtime_error("a corpus line without eight fields: " + line);
        cases.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]});
    }
    return cases;
}

} // namespace testsupport
