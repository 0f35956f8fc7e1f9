#include "textconv/chinese_variants.h"

#include "textconv/codepage.h"
#include "textconv/cp936_tables.h"
#include "textconv/gbk_chars.h"
#include "textconv/utf_bytes.h"

#include <opencc.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstring>
#include <vector>

namespace textconv {
namespace {

const opencc_t kNotLoaded = reinterpret_cast<opencc_t>(-1); // what opencc_open gives on failure

std::vector<char32_t> codePointsOfUtf8(std::string_view utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size() / 2);
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT_OR_FFFD(s, i, length, c);
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

std::vector<char32_t> codePoints(std::u16string_view units) {
    std::vector<char32_t> out;
    out.reserve(units.size());
    const auto length = static_cast<int32_t>(units.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U16_NEXT(units.data(), i, length, c);
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

void append(std::u16string& out, char32_t c) {
    char16_t buf[U16_MAX_LENGTH];
    int32_t n = 0;
    U16_APPEND_UNSAFE(buf, n, static_cast<UChar32>(c));
    out.append(buf, static_cast<std::size_t>(n));
}

} // namespace

ChineseVariantMap::ChineseVariantMap(const std::string& configFile) : handle_(opencc_open(configFile.c_str())) {}

ChineseVariantMap::~ChineseVariantMap() {
    if (loaded()) opencc_close(handle_);
}

bool ChineseVariantMap::loaded() const { return handle_ != kNotLoaded && handle_ != nullptr; }

std::u16string ChineseVariantMap::map(std::u16string_view text) const {
    // Without dictionaries no character has a known counterpart: the text
    // stays as the user wrote it rather than turning into blanks.
    if (!loaded() || text.empty()) return std::u16string(text);
    const std::string utf8 = codepage::encodeUtf8(text);
    char* converted = opencc_convert_utf8(handle_, utf8.data(), utf8.size());
    if (!converted) return std::u16string(text);
    const std::u16string mapped = codepage::decodeUtf8(converted);
    opencc_convert_utf8_free(converted);

    // Characters map one to one in practice; where they do, one whose
    // counterpart code page 936 lacks keeps its own form.
    const std::vector<char32_t> from = codePoints(text), to = codePoints(mapped);
    if (from.size() != to.size()) return mapped;
    std::u16string out;
    out.reserve(mapped.size());
    for (std::size_t i = 0; i < to.size(); ++i) append(out, codepage::cp936Has(to[i]) ? to[i] : from[i]);
    return out;
}

namespace {

// Texts are mapped a stretch of lines at a time, which bounds the memory
// OpenCC takes. The result is the same as mapping the whole text at once:
// OpenCC matches dictionary entries from left to right, longest first, and no
// entry holds a line break, so no match reaches across one.
constexpr std::size_t kStretch = 128 << 10;

std::string_view nextStretch(std::string_view rest) {
    if (rest.size() <= kStretch) return rest;
    std::size_t end = rest.rfind('\n', kStretch - 1);
    if (end == std::string_view::npos) end = rest.find('\n', kStretch);
    // A line break is no trail byte, so a cut after one never splits a character.
    return end == std::string_view::npos ? rest : rest.substr(0, end + 1);
}

} // namespace

Text ChineseVariantMap::mapKeepingLength(const Text& text) const {
    const codepage::Cp936Decoding* decoding = codepage::cp936Decoding();
    if (!decoding) return Text(std::string(text.size(), ' '));
    ByteStorage mapped;
    std::vector<char32_t> from, to;
    std::string utf8;
    for (std::string_view rest = text.view(); !rest.empty();) {
        const std::string_view stretch = nextStretch(rest);
        rest.remove_prefix(stretch.size());
        from.clear();
        const auto* begin = reinterpret_cast<const utf::Byte*>(stretch.data());
        struct {
            std::vector<char32_t>& from;
            void ascii(const utf::Byte*& p, const utf::Byte* end) {
                while (p < end && *p < 0x80) from.push_back(*p++);
            }
            void unit(char16_t u) { from.push_back(u); }
        } sink{from};
        codepage::decodeCp936(*decoding, begin, begin + stretch.size(), sink);
        const std::vector<char32_t>* out = &from;
        if (loaded()) {
            utf8.resize(from.size() * 3);
            auto* o = reinterpret_cast<utf::Byte*>(utf8.data());
            for (char32_t c : from) o = utf::putUtf8(o, c);
            utf8.resize(static_cast<std::size_t>(o - reinterpret_cast<utf::Byte*>(utf8.data())));
            char* converted = opencc_convert_utf8(handle_, utf8.data(), utf8.size());
            if (!converted) return mapWhole(text);
            to = codePointsOfUtf8(converted);
            opencc_convert_utf8_free(converted);
            // Characters map one to one in practice; where they do, one whose
            // counterpart code page 936 lacks keeps its own form. A stretch
            // that maps otherwise decides for the whole text.
            if (to.size() != from.size()) return mapWhole(text);
            for (std::size_t i = 0; i < to.size(); ++i)
                if (!codepage::cp936Has(to[i])) to[i] = from[i];
            out = &to;
        }
        const std::u16string units(out->begin(), out->end()); // BMP only: code page 936 reads to nothing else
        const std::string bytes = codepage::encodeCp936(units);
        if (bytes.empty()) continue;
        std::memcpy(mapped.room(bytes.size()), bytes.data(), bytes.size());
        mapped.commit(bytes.size());
    }
    return keepLength(std::move(mapped), text.size());
}

// The text mapped in one piece, as OpenCC maps it.
Text ChineseVariantMap::mapWhole(const Text& text) const {
    const std::string mapped = codepage::encodeCp936(map(codepage::decodeCp936(text.view())));
    return keepLength(ByteStorage(mapped), text.size());
}

// Spaces fill what a shorter mapping leaves, and a longer one is cut before
// the first character that would not fit.
Text ChineseVariantMap::keepLength(ByteStorage mapped, std::size_t length) {
    mapped.truncate(gbk::prefixLength(mapped.view(), length));
    if (const std::size_t fill = length - mapped.size()) {
        std::memset(mapped.room(fill), ' ', fill);
        mapped.commit(fill);
    }
    return Text(std::move(mapped));
}

const ChineseVariantMap& ChineseVariantMap::simplifiedToTraditional() {
    static const ChineseVariantMap map(ZEMBROLT_OPENCC_DIR "/s2t.json");
    return map;
}

const ChineseVariantMap& ChineseVariantMap::traditionalToSimplified() {
    static const ChineseVariantMap map(ZEMBROLT_OPENCC_DIR "/t2s.json");
    return map;
}

} // namespace textconv
