// Named character sets on Windows (charset_decoder.h): the name gives a code
// page (windows_code_pages.h), which MultiByteToWideChar reads, as the data
// access objects' text stream does. UTF-16 and UTF-32, which it does not
// read, go by the loops of utf_unit_decoding.h.
#include "textconv/charset_decoder.h"

#include "textconv/charset_names.h"
#include "textconv/utf_unit_decoding.h"
#include "textconv/windows_code_pages.h"

#include <windows.h>

#include <climits>

namespace textconv::codepage {
namespace {

std::optional<unsigned> codePageNamed(std::string_view name) {
    // Both sides are compared in loose form, so case, punctuation and leading zeros don't matter:
    // "UTF_8" finds a row spelled "utf-8". The first matching row wins.
    const std::string loose = looseCharsetName(name);
    for (const WindowsCodePage& c : kWindowsCodePages)
        if (looseCharsetName(c.name) == loose) return c.codePage;
    return std::nullopt;
}

std::optional<std::u16string> multiByte(unsigned codePage, std::string_view bytes) {
    // A name can be in the table while this system has no such code page; it then counts as
    // unknown.
    if (!IsValidCodePage(codePage)) return std::nullopt;
    // MultiByteToWideChar fails on a length of 0, which would make a known name look unknown.
    if (bytes.empty()) return std::u16string();
    // The length parameter is an int, and a negative one would mean null-terminated input.
    if (bytes.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    // The first call only counts the units. Flags of 0 leave out MB_ERR_INVALID_CHARS, so an
    // undecodable byte doesn't fail the whole text.
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    if (MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<LPWSTR>(out.data()), n) != n)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<NamedCharset> decodeNamedCharset(std::string_view bytes, std::string_view charsetName) {
    // Must come before the lookup: loosening drops punctuation, so "utf-8,x=" would otherwise be
    // compared as "utf8x".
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
        return NamedCharset{BuiltInCharset::None, decodeUtf16(bytes, *codePage == kUtf16be)};
    case kUtf32le:
    case kUtf32be:
        return NamedCharset{BuiltInCharset::None, decodeUtf32(bytes, *codePage == kUtf32be)};
    default:
        break;
    }
    std::optional<std::u16string> units = multiByte(*codePage, bytes);
    if (!units) return std::nullopt;
    return NamedCharset{BuiltInCharset::None, std::move(*units)};
}

} // namespace textconv::codepage
