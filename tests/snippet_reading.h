// Reading a snippet back, as a browser would: the "uid" values of its
// addresses percent-decoded, the alt attribute's value HTML-unescaped, and
// the snippet with those values taken out, which must not depend on them.
// The generator's test and its fuzz target share these.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace snippetreading {

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `value` percent-decoded; false when it holds anything but the bytes that
// stand as they are and well-formed upper-case escapes.
inline bool percentDecoded(std::string_view value, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_';
        if (kept) {
            out.push_back(c);
            continue;
        }
        if (c != '%' || i + 2 >= value.size() || hexValue(value[i + 1]) < 0 || hexValue(value[i + 2]) < 0)
            return false;
        out.push_back(static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2])));
        i += 2;
    }
    return true;
}

inline std::string htmlUnescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, c] : {std::pair<std::string_view, char>{"&amp;", '&'}, {"&lt;", '<'},
                                        {"&gt;", '>'}, {"&quot;", '"'}}) {
            if (value.substr(i, entity.size()) == entity) {
                out.push_back(c);
                i += entity.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(value[i]);
    }
    return out;
}

struct ReadSnippet {
    std::vector<std::string> uids;      // each "uid" value, decoded
    std::vector<std::string> alts;      // each alt value, unescaped
    std::string shape;                  // the snippet with those values taken out
    bool wellFormed = true;             // every uid value decoded cleanly
};

inline ReadSnippet read(std::string_view snippet) {
    ReadSnippet r;
    std::size_t at = 0;
    while (at < snippet.size()) {
        const std::size_t uid = snippet.find("uid=", at), alt = snippet.find("alt=\"", at);
        if (uid == std::string_view::npos && alt == std::string_view::npos) break;
        if (uid < alt) {
            const std::size_t start = uid + 4, end = std::min(snippet.find('&', start), snippet.size());
            r.shape.append(snippet.substr(at, start - at)).append("UID");
            std::string decoded;
            r.wellFormed &= percentDecoded(snippet.substr(start, end - start), decoded);
            r.uids.push_back(decoded);
            at = end;
        } else {
            const std::size_t start = alt + 5, end = std::min(snippet.find('"', start), snippet.size());
            r.shape.append(snippet.substr(at, start - at)).append("ALT");
            r.alts.push_back(htmlUnescaped(snippet.substr(start, end - start)));
            at = end;
        }
    }
    r.shape.append(snippet.substr(std::min(at, snippet.size())));
    return r;
}

} // namespace snippetreading
