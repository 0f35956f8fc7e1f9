#include "textconv/builtin_variant_dictionaries.h"

#include "textconv/variant_data.h"

#include <algorithm>
#include <vector>

namespace textconv {
namespace {

// Bytes of the UTF-8 character whose first byte is `lead` (the text is well-formed).
std::size_t characterLength(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// One dictionary's entries, sorted by key, read from its lines once.
class Dictionary {
public:
    explicit Dictionary(std::string_view lines) {
        while (!lines.empty()) {
            const std::size_t tab = lines.find('\t'), end = lines.find('\n');
            entries_.push_back({lines.substr(0, tab), lines.substr(tab + 1, end - tab - 1)});
            lines.remove_prefix(end + 1);
        }
    }

    // The byte length of the longest key that starts `text` (0 for none), and
    // its value. Keys that start with the same characters stand together, the
    // shortest first, so the range narrows a character at a time.
    std::size_t longestPrefix(std::string_view text, std::string_view& value) const {
        auto lo = entries_.begin(), hi = entries_.end();
        std::size_t best = 0;
        for (std::size_t k = 0; k < text.size() && lo != hi;) {
            k = std::min(text.size(), k + characterLength(static_cast<unsigned char>(text[k])));
            const std::string_view prefix = text.substr(0, k);
            lo = std::lower_bound(lo, hi, prefix, [](const Entry& e, std::string_view p) { return e.key < p; });
            hi = std::partition_point(lo, hi, [&](const Entry& e) { return e.key.starts_with(prefix); });
            if (lo != hi && lo->key.size() == k) {
                best = k;
                value = lo->value;
            }
        }
        return best;
    }

private:
    struct Entry {
        std::string_view key, value;
    };
    std::vector<Entry> entries_;
};

class BuiltInDictionaries : public VariantDictionaries {
public:
    BuiltInDictionaries(std::string_view phrases, std::string_view characters)
        : phrases_(phrases), characters_(characters) {}

    void map(std::string_view utf8, std::string& out) const override {
        out.clear();
        // The text is cut at the longest phrase that starts at each place;
        // the stretch between two phrases is mapped on its own.
        std::size_t p = 0, stretch = 0;
        std::string_view value;
        while (p < utf8.size()) {
            if (const std::size_t n = phrases_.longestPrefix(utf8.substr(p), value)) {
                mapStretch(utf8.substr(stretch, p - stretch), out);
                out += value;
                p += n;
                stretch = p;
            } else {
                p += characterLength(static_cast<unsigned char>(utf8[p]));
            }
        }
        mapStretch(utf8.substr(stretch), out);
    }

private:
    // Within a stretch the first dictionary that holds an entry at a place
    // wins, its longest one.
    void mapStretch(std::string_view stretch, std::string& out) const {
        std::string_view value;
        for (std::size_t q = 0; q < stretch.size();) {
            const std::string_view rest = stretch.substr(q);
            std::size_t n = phrases_.longestPrefix(rest, value);
            if (!n) n = characters_.longestPrefix(rest, value);
            if (n) {
                out += value;
            } else {
                n = std::min(rest.size(), characterLength(static_cast<unsigned char>(rest[0])));
                out += rest.substr(0, n);
            }
            q += n;
        }
    }

    Dictionary phrases_, characters_;
};

} // namespace

std::unique_ptr<VariantDictionaries> builtInVariantDictionaries(VariantDirection direction) {
    if (direction == VariantDirection::SimplifiedToTraditional)
        return std::make_unique<BuiltInDictionaries>(variant_data::kSimplifiedToTraditionalPhrases,
                                                     variant_data::kSimplifiedToTraditionalCharacters);
    return std::make_unique<BuiltInDictionaries>(variant_data::kTraditionalToSimplifiedPhrases,
                                                 variant_data::kTraditionalToSimplifiedCharacters);
}

} // namespace textconv
