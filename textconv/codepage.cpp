#include "textconv/codepage.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <memory>

namespace textconv::codepage {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per thread: ICU converters keep state between calls and are
// not safe to share, while opening one per call costs more than converting.
UConverter* cp936() {
    thread_local ConverterPtr converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr c(ucnv_open("windows-936-2000", &status));
        if (U_FAILURE(status)) return ConverterPtr();
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(c.get(), "?", 1, &status);
        return c;
    }();
    if (converter) ucnv_reset(converter.get());
    return converter.get();
}

constexpr char16_t kReplacement = 0xFFFD;

} // namespace

std::u16string decodeCp936(std::string_view bytes) {
    std::u16string out;
    UConverter* c = cp936();
    if (!c || bytes.empty()) return out;
    // Every byte yields at most one unit, plus one for a truncated tail.
    out.resize(bytes.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(c, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                              static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string encodeCp936(std::u16string_view units) {
    std::string out;
    UConverter* c = cp936();
    if (!c || units.empty()) return out;
    // Two bytes per unit at most (a surrogate pair becomes one "?").
    out.resize(units.size() * 2 + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(c, out.data(), static_cast<int32_t>(out.size()), units.data(),
                                static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::u16string decodeUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 cp;
        U8_NEXT(s, i, length, cp);
        if (cp < 0) {
            out.push_back(kReplacement);
        } else if (U_IS_BMP(cp)) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(cp)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(cp)));
        }
    }
    return out;
}

std::string encodeUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() * 3);
    const auto length = static_cast<int32_t>(units.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 cp;
        U16_NEXT(units.data(), i, length, cp);
        if (U_IS_SURROGATE(cp)) cp = kReplacement;
        uint8_t buf[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(buf, n, cp);
        out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 cp;
        U8_NEXT(s, i, length, cp);
        if (cp < 0) return false;
    }
    return true;
}

} // namespace textconv::codepage
