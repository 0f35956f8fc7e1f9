#include "textconv/chinese_variants.h"

#include "textconv/codepage.h"
#include "textconv/gbk_chars.h"

#include <opencc.h>
#include <unicode/utf16.h>

#include <vector>

namespace textconv {
namespace {

const opencc_t kNotLoaded = reinterpret_cast<opencc_t>(-1); // what opencc_open gives on failure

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

Text ChineseVariantMap::mapKeepingLength(const Text& text) const {
    std::string mapped = codepage::encodeCp936(map(codepage::decodeCp936(text.view())));
    mapped.resize(gbk::prefixLength(mapped, text.size()));
    mapped.resize(text.size(), ' ');
    return Text(mapped);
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
