// Named character sets on Windows (charset_decoder.h): the name gives a code
// page (windows_code_pages.h), which MultiByteToWideChar reads, as the data
// access objects' text stream does. UTF-16 and UTF-32, which it does not
// read, go by loops of their own.
#include "textconv/charset_decoder.h"

#include "textconv/charset_names.h"
#include "textconv/utf_scalars.h"
#include "textconv/windows_code_pages.h"

#include <windows.h>

#include <climits>

namespace textconv::codepage {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

std::optional<unsigned> codePageNamed(std::string_view name) {
    const std::string loose = looseCharsetName(name);
    for (const WindowsCodePage& c : kWindowsCodePages)
        if (looseCharsetName(c.name) == loose) return c.codePage;
    return std::nullopt;
}

void putCodePoint(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        out += utf::leadSurrogate(c);
        out += utf::trailSurrogate(c);
    }
}

// UTF-16 in either byte order; an unpaired surrogate and an odd last byte
// read as U+FFFD, as ICU reads them.
std::u16string utf16(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 2 + 1);
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? a << 8 | b : b << 8 | a);
    };
    const std::size_t n = bytes.size() / 2 * 2;
    for (std::size_t i = 0; i < n; i += 2) {
        const char16_t u = unit(i);
        if (!utf::isSurrogate(u)) {
            out += u;
        } else if (utf::isLeadSurrogate(u) && i + 2 < n && utf::isTrailSurrogate(unit(i + 2))) {
            out += u;
            out += unit(i + 2);
            i += 2;
        } else {
            out += kReplacement;
        }
    }
    if (bytes.size() % 2) out += kReplacement;
    return out;
}

// UTF-32 in either byte order; a value that is no character, and a last
// group shorter than four bytes, read as U+FFFD.
std::u16string utf32(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 4 + 1);
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        char32_t c = 0;
        for (int k = 0; k < 4; ++k)
            c |= static_cast<char32_t>(static_cast<unsigned char>(bytes[i + (bigEndian ? 3 - k : k)])) << (8 * k);
        putCodePoint(out, c > 0x10FFFF || utf::isSurrogate(c) ? char32_t{kReplacement} : c);
    }
    if (bytes.size() % 4) out += kReplacement;
    return out;
}

std::optional<std::u16string> multiByte(unsigned codePage, std::string_view bytes) {
    if (!IsValidCodePage(codePage)) return std::nullopt;
    if (bytes.empty()) return std::u16string();
    if (bytes.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    if (MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<LPWSTR>(out.data()), n) != n)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<NamedCharset> decodeNamedCharset(std::string_view bytes, std::string_view charsetName) {
    if (!isPlainCharsetName(charsetName)) return std::nullopt;
    const std::optional<unsigned> codePage = codePageNamed(charsetName);
    if (!codePage) return std::nullopt;
    switch (*codePage) {
    case 936:
        return NamedCharset{BuiltInCharset::Cp936, {}};
    case 65001:
        return NamedCharset{BuiltInCharset::Utf8, {}};
    case kUtf16le:
    case kUtf16be:
        return NamedCharset{BuiltInCharset::None, utf16(bytes, *codePage == kUtf16be)};
    case kUtf32le:
    case kUtf32be:
        return NamedCharset{BuiltInCharset::None, utf32(bytes, *codePage == kUtf32be)};
    default:
        break;
    }
    std::optional<std::u16string> units = multiByte(*codePage, bytes);
    if (!units) return std::nullopt;
    return NamedCharset{BuiltInCharset::None, std::move(*units)};
}

} // namespace textconv::codepage
