#include "textconv/chinese_variants.h"

#include "textconv/codepage.h"
#include "textconv/cp936_tables.h"
#include "textconv/gbk_chars.h"
#include "textconv/utf_bytes.h"
#include "textconv/utf_scalars.h"

#include <cstring>
#include <future>
#include <string_view>
#include <vector>

namespace textconv {
namespace {

using utf::Byte;

// Texts are mapped a stretch of lines at a time, each stretch once, which
// bounds the memory OpenCC takes. The result is the same as mapping the whole
// text at once: OpenCC matches dictionary entries from left to right, longest
// first, and no entry holds a line break, so no match reaches across one.
constexpr std::size_t kStretch = 32 << 10;

std::string_view nextStretch(std::string_view rest) {
    if (rest.size() <= kStretch) return rest;
    std::size_t end = rest.rfind('\n', kStretch - 1);
    if (end == std::string_view::npos) end = rest.find('\n', kStretch);
    // A line break is no trail byte, so a cut after one never splits a character.
    return end == std::string_view::npos ? rest : rest.substr(0, end + 1);
}

// Walks well-formed UTF-8 (the stretch as decoded, or OpenCC's mapping of it).
struct CodePoints {
    const Byte* s;
    int32_t length;
    int32_t i = 0;
    explicit CodePoints(std::string_view utf8)
        : s(reinterpret_cast<const Byte*>(utf8.data())), length(static_cast<int32_t>(utf8.size())) {}
    bool done() const { return i >= length; }
    char32_t next() { return utf::nextUtf8OrFffd(s, i, length); }
    std::size_t count() const {
        std::size_t n = 0;
        for (CodePoints copy = *this; !copy.done(); copy.next()) ++n;
        return n;
    }
};

// A stretch as OpenCC is given it: its characters in UTF-8, with every run
// of ASCII as one line break. No dictionary entry holds ASCII (nor a line
// break), so no match reaches into or across a run and the runs stay as they
// are; OpenCC's work grows with the characters it segments, and ASCII is much
// of many texts.
struct Compacted {
    std::string utf8;
    std::vector<std::string_view> asciiRuns; // in the stretch's UTF-8, in order
};

void compact(std::string_view utf8, Compacted& c) {
    c.utf8.clear();
    c.asciiRuns.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t j = i;
        while (j < utf8.size() && static_cast<Byte>(utf8[j]) < 0x80) ++j;
        if (j > i) {
            c.asciiRuns.push_back(utf8.substr(i, j - i));
            c.utf8 += '\n';
        }
        i = j;
        while (j < utf8.size() && static_cast<Byte>(utf8[j]) >= 0x80) ++j;
        c.utf8.append(utf8.substr(i, j - i));
        i = j;
    }
}

// The stretch's characters, mapped, in code page 936 at `out` (room: 2 bytes
// per character of `to` and of the runs, plus slack). `from` is what OpenCC
// was given, `to` what it gave. Characters map one to one in practice; where
// they do, one whose counterpart code page 936 lacks keeps its own form. A
// stretch that maps otherwise is written as it was mapped.
std::size_t writeMapped(const Compacted& from, std::string_view to, const codepage::Cp936Encoding& encoding,
                        char* out) {
    Byte* o = reinterpret_cast<Byte*>(out);
    CodePoints original(from.utf8), mapped(to);
    const bool oneToOne = original.count() == mapped.count();
    std::size_t run = 0;
    while (!mapped.done()) {
        const char32_t t = mapped.next();
        const char32_t f = oneToOne ? original.next() : t;
        if (t == '\n' && run < from.asciiRuns.size()) {
            const std::string_view ascii = from.asciiRuns[run++];
            std::memcpy(o, ascii.data(), ascii.size());
            o += ascii.size();
            continue;
        }
        o = codepage::putCp936(o, encoding, codepage::cp936Has(t) ? t : f);
    }
    return static_cast<std::size_t>(o - reinterpret_cast<Byte*>(out));
}

} // namespace

ChineseVariantMap::ChineseVariantMap(std::unique_ptr<VariantDictionaries> dictionaries)
    : dictionaries_(std::move(dictionaries)) {}

ChineseVariantMap::~ChineseVariantMap() = default;

bool ChineseVariantMap::loaded() const { return dictionaries_ != nullptr; }

namespace {

// One stretch mapped into code page 936, with the buffers it reuses from one
// stretch to the next.
struct StretchMapper {
    const codepage::Cp936Encoding& encoding;
    std::string utf8, mapped, bytes;
    Compacted compacted;

    // The stretch's mapping, in `bytes`.
    void map(std::string_view stretch, const VariantDictionaries* dictionaries) {
        utf8.resize(stretch.size() * 3 + utf::kSlack);
        utf8.resize(codepage::cp936ToUtf8(stretch, utf8.data()));
        compact(utf8, compacted);
        // Without dictionaries no character has a known counterpart: the text
        // stays as the user wrote it rather than turning into blanks.
        const std::string& in = compacted.utf8;
        if (dictionaries) dictionaries->map(in, mapped);
        const std::string_view to = dictionaries ? std::string_view(mapped) : std::string_view(in);
        // No character is shorter in UTF-8 than in code page 936.
        bytes.resize((to.size() + utf8.size()) * 2 + utf::kSlack);
        bytes.resize(writeMapped(compacted, to, encoding, bytes.data()));
    }
};

} // namespace

Text ChineseVariantMap::mapKeepingLength(const Text& text) const {
    const VariantDictionaries* dictionaries = dictionaries_.get();
    const std::size_t length = text.size();
    ByteStorage out;
    out.room(length);
    // A longer mapping is cut before the first character that would not fit.
    auto append = [&](const std::string& bytes) {
        const std::size_t fits = gbk::prefixLength(bytes, length - out.size());
        std::memcpy(out.room(fits), bytes.data(), fits);
        out.commit(fits);
    };
    // Stretches map independently of each other, so two are mapped at once,
    // the second on a helper thread (OpenCC's maps are read-only once loaded,
    // and every call keeps its own state), and go out in order.
    const codepage::Cp936Encoding& encoding = codepage::cp936Encoding();
    StretchMapper first{encoding, {}, {}, {}, {}}, second{encoding, {}, {}, {}, {}};
    for (std::string_view rest = text.view(); !rest.empty() && out.size() < length;) {
        const std::string_view a = nextStretch(rest);
        rest.remove_prefix(a.size());
        const std::string_view b = rest.empty() ? std::string_view() : nextStretch(rest);
        rest.remove_prefix(b.size());
        std::future<void> other;
#if defined(__EMSCRIPTEN__)
        // A page has one thread.
        if (!b.empty()) second.map(b, dictionaries);
#else
        if (!b.empty()) other = std::async(std::launch::async, [&] { second.map(b, dictionaries); });
#endif
        first.map(a, dictionaries);
        if (other.valid()) other.get();
        append(first.bytes);
        if (!b.empty() && out.size() < length) append(second.bytes);
    }
    // Spaces fill what a shorter mapping leaves.
    if (const std::size_t fill = length - out.size()) {
        std::memset(out.room(fill), ' ', fill);
        out.commit(fill);
    }
    return Text(std::move(out));
}

const ChineseVariantMap& ChineseVariantMap::simplifiedToTraditional() {
    static const ChineseVariantMap map(platformVariantDictionaries(VariantDirection::SimplifiedToTraditional));
    return map;
}

const ChineseVariantMap& ChineseVariantMap::traditionalToSimplified() {
    static const ChineseVariantMap map(platformVariantDictionaries(VariantDirection::TraditionalToSimplified));
    return map;
}

} // namespace textconv
