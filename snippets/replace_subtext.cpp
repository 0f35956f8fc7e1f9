/*
 * Copies the text once from left to right into a new string, moving on by a whole match or a whole
 * character, so matches never overlap and replaced text is not searched again.
 */
#include "snippets/replace_subtext.h"

#include <string>

namespace snippets {
namespace {

unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// The caller makes sure that `sub` fits between `pos` and the end of the text.
bool matchesAt(std::string_view text, std::size_t pos, std::string_view sub, CaseMode mode) {
    for (std::size_t k = 0; k < sub.size(); ++k) {
        auto a = static_cast<unsigned char>(text[pos + k]);
        auto b = static_cast<unsigned char>(sub[k]);
        if (mode == CaseMode::AsciiInsensitive) {
            a = foldAscii(a);
            b = foldAscii(b);
        }
        if (a != b) return false;
    }
    return true;
}

} // namespace

textconv::Text ReplaceSubtext(const textconv::Text& text, const textconv::Text& subtext,
                              const textconv::Text& replacement, int start, int limit,
                              CaseMode mode) {
    if (start < 1) start = 1;
    const std::string_view s = text.view();
    const std::string_view sub = subtext.view();
    const auto first = static_cast<std::size_t>(start - 1);
    if (s.empty() || sub.empty() || first >= s.size() || limit == 0) return text;

    std::string out;
    out.reserve(s.size() + replacement.size() * 2);
    out.append(s.substr(0, first));
    std::size_t pos = first;
    int count = 0;
    // `pos` never passes the end, so the unsigned subtraction cannot wrap.
    while (s.size() - pos >= sub.size()) {
        if (matchesAt(s, pos, sub, mode)) {
            out.append(replacement.view());
            pos += sub.size();
            // The count is at least 1 here, so a negative limit is never reached. With limit 1,
            // replacing "aa" by "b" turns "aaaa" into "baa".
            if (++count == limit) break;
        } else {
            // A lead byte carries its trail byte along, so no match can start
            // inside a character. A lead byte that ends the text goes alone.
            const std::size_t step =
                (static_cast<unsigned char>(s[pos]) >= 0x80 && pos + 1 < s.size()) ? 2 : 1;
            out.append(s.substr(pos, step));
            pos += step;
        }
    }
    // Keeps what follows the last allowed match, or a tail shorter than the subtext.
    out.append(s.substr(pos));
    return textconv::Text(out);
}

} // namespace snippets
