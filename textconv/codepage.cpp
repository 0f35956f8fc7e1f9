#include "textconv/codepage.h"

#include "textconv/windows_charset_names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/uniset.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace textconv::codepage {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's own substitution silently drops default-ignorable characters (the
// zero-width joiner, the byte order mark...); the desktop writes "?" for
// every character the code page lacks, so this callback does too.
void substituteEveryUnmappable(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                               UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return; // reset, close, clone: nothing to write
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteSub(args, 0, status);
}

// ICU writes some charsets' own substitute (U+001A) for bytes that form no
// character; undecodable input always becomes U+FFFD here.
void replaceUndecodable(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;
    *status = U_ZERO_ERROR;
    static const UChar kFffd = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &kFffd, 1, 0, status);
}

ConverterPtr openCp936() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("windows-936-2000", &status));
    if (U_FAILURE(status)) return ConverterPtr();
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    ucnv_setFromUCallBack(c.get(), substituteEveryUnmappable, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(c) : ConverterPtr();
}

// One converter per thread: ICU converters keep state between calls and are
// not safe to share, while opening one per call costs more than converting.
UConverter* cp936() {
    thread_local ConverterPtr converter = openCp936();
    if (converter) ucnv_reset(converter.get());
    return converter.get();
}

bool isCombiningMark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

// Composes base + mark pairs; everything else is copied unit for unit.
std::u16string composeMarks(std::u16string_view units) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::u16string(units);
    std::u16string out;
    out.reserve(units.size());
    const auto length = static_cast<int32_t>(units.size());
    UChar32 base = U_SENTINEL; // the last character written, while marks may still join it
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U16_NEXT(units.data(), i, length, c);
        if (isCombiningMark(c)) {
            // Composed only where the code page has the result; otherwise the
            // base and the mark go separately, as the desktop does.
            UChar32 composed = base < 0 ? U_SENTINEL : nfc->composePair(base, c);
            if (composed >= 0 && !cp936Has(static_cast<char32_t>(composed))) composed = U_SENTINEL;
            if (composed >= 0) {
                out.resize(out.size() - static_cast<std::size_t>(U16_LENGTH(base)));
                base = composed;
                c = composed;
            } else {
                base = U_SENTINEL; // a mark left standing ends the run
            }
        } else {
            base = c;
        }
        char16_t buf[U16_MAX_LENGTH];
        int32_t n = 0;
        U16_APPEND_UNSAFE(buf, n, c);
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// Converts all the bytes in one pass, growing the output as needed.
std::optional<std::u16string> toUnicode(UConverter* c, std::string_view bytes) {
    std::u16string out(bytes.size() + 16, u'\0');
    const char* source = bytes.data();
    const char* sourceEnd = source + bytes.size();
    std::size_t used = 0;
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        UChar* target = out.data() + used;
        ucnv_toUnicode(c, &target, out.data() + out.size(), &source, sourceEnd, nullptr, true, &status);
        used = static_cast<std::size_t>(target - out.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) return std::nullopt;
        out.resize(used);
        return out;
    }
}

// Letters, digits and "-_.:" only: keeps ICU's converter options (",swaplfnl",
// ",locale=") and anything path-like out of a name that comes from the user.
bool isPlainCharsetName(std::string_view name) {
    if (name.empty() || name.size() >= UCNV_MAX_CONVERTER_NAME_LENGTH) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
               ch == '_' || ch == '.' || ch == ':';
    });
}

constexpr char16_t kReplacement = 0xFFFD;

} // namespace

std::u16string decodeCp936(std::string_view bytes) {
    UConverter* c = cp936();
    if (!c || bytes.empty()) return {};
    return toUnicode(c, bytes).value_or(std::u16string());
}

std::string encodeCp936Composed(std::u16string_view units) {
    // Marks start at U+0300; text without any unit that high has nothing to compose.
    if (std::none_of(units.begin(), units.end(), [](char16_t u) { return u >= 0x300; })) return encodeCp936(units);
    return encodeCp936(composeMarks(units));
}

bool cp936Has(char32_t codePoint) {
    static const icu::UnicodeSet roundTrip = [] {
        icu::UnicodeSet set;
        if (ConverterPtr c = openCp936()) {
            UErrorCode status = U_ZERO_ERROR;
            ucnv_getUnicodeSet(c.get(), set.toUSet(), UCNV_ROUNDTRIP_SET, &status);
        }
        set.freeze(); // frozen sets may be read from any thread
        return set;
    }();
    return roundTrip.contains(static_cast<UChar32>(codePoint));
}

std::optional<std::u16string> decodeCharset(std::string_view bytes, std::string_view charsetName) {
    if (!isPlainCharsetName(charsetName)) return std::nullopt;
    std::string name(charsetName);
    for (const WindowsCharsetName& w : kWindowsCharsetNames) {
        if (ucnv_compareNames(std::string(w.name).c_str(), name.c_str()) == 0) {
            name = w.icuName;
            break;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || !c) return std::nullopt;
    ucnv_setToUCallBack(c.get(), replaceUndecodable, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::optional<std::u16string> text = toUnicode(c.get(), bytes);
    // The byte order mark tells how the text is stored; it is no part of it.
    if (text && !text->empty() && text->front() == u'\uFEFF') text->erase(0, 1);
    return text;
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
