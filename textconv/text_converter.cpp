#include "textconv/text_converter.h"

#include "textconv/chinese_variants.h"
#include "textconv/codepage.h"
#include "textconv/percent_escape.h"
#include "textconv/utf16le.h"

#include <algorithm>

namespace textconv {
namespace {

// A character's position in the digit string after "a".."z" became capitals;
// -2 for one that is not in it (its position is taken as -1, less one).
int digitValue(unsigned char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    const std::string_view digits(kHexDigits);
    const auto position = digits.find(static_cast<char>(c));
    return position == std::string_view::npos ? -2 : static_cast<int>(position);
}

} // namespace

std::int32_t TextConverter::ParseHex(const Text& hex) const {
    // Horner's rule gives the sum of d * 16^(L - i); unsigned arithmetic
    // wraps where a 64-bit accumulator would overflow.
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < hex.size(); ++i)
        v = v * 16 + static_cast<std::uint64_t>(static_cast<std::int64_t>(digitValue(hex.at(i))));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

void TextConverter::Destroy() {}

TextConverter* TextConverter::Copy() const { return new TextConverter(*this); }

Text TextConverter::UrlEncodeUtf8(const Text& text) const {
    const Bytes utf8 = TextToUtf8(text);
    std::string r = percentEscape(utf8.view(), [](unsigned char c) { return c >= 0x21 && c <= 0x7A; });
    // Drop the escape of the zero byte that TextToUtf8 appends.
    if (r.size() >= 3 && r.compare(r.size() - 3, 3, "%00") == 0) r.resize(r.size() - 3);
    return Text(r);
}

Text TextConverter::UrlDecodeUtf8(const Text& text) const {
    const std::size_t length = text.size();
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        if (text.at(i) == '%') {
            // Up to two digits; an escape at the very end reads fewer, and a
            // bare "%" reads as 0, which ends the decoded text there.
            const Text digits(text.view().substr(i + 1, 2));
            bytes.push_back(static_cast<char>(ParseHex(digits) & 0xFF));
            i += 2;
        } else {
            bytes.push_back(static_cast<char>(text.at(i)));
        }
    }
    return Utf8ToText(Bytes(std::move(bytes)));
}

Text TextConverter::Utf8ToGbk(const Bytes& utf8) const { return utf8ToGbk(utf8); }

Bytes TextConverter::AnsiToUtf8(const Text& text) const { return textToUtf8(text); }

Text TextConverter::DecodeWithCharset(const Bytes& data, const Text& charset) const {
    const auto decoded = codepage::decodeCharset(data.view(), charset.view());
    if (!decoded) return {};
    return Text(codepage::encodeCp936(*decoded));
}

Text TextConverter::UrlEncode(const Text& text) const {
    return Text(percentEscape(text.view(), [](unsigned char c) {
        const bool escaped = c < 0x2A || c == 0x2B || (c >= 0x3A && c <= 0x3F) || (c >= 0x5B && c <= 0x5E) ||
                             c == 0x60 || c > 0x7A;
        return !escaped;
    }));
}

Text TextConverter::UrlDecode(const Text& text) const {
    const std::size_t length = text.size();
    // A digit past the end of the text counts 0.
    auto digitAt = [&](std::size_t i) { return i < length ? digitValue(text.at(i)) : 0; };
    std::string r;
    for (std::size_t i = 0; i < length; ++i) {
        if (text.at(i) != '%') {
            r.push_back(static_cast<char>(text.at(i)));
            continue;
        }
        const int high = digitAt(++i);
        const int low = digitAt(++i);
        const auto byte = static_cast<unsigned char>((high * 16 + low) & 0xFF);
        if (byte != 0) r.push_back(static_cast<char>(byte));
    }
    return Text(r);
}

Bytes TextConverter::GbkToUtf16(const Text& text) const { return gbkToUtf16(text); }

Text TextConverter::Utf16ToGbk(const Bytes& utf16) const {
    // Only the units before the first zero unit reach the text: the zero
    // unit becomes the zero byte that ends it.
    std::u16string units = utf16le::units(utf16);
    units.resize(std::min(units.size(), units.find(u'\0')));
    return Text(codepage::encodeCp936Composed(units));
}

Bytes TextConverter::TextToUtf16(const Text& text) const {
    if (text.empty()) return Bytes{0x00, 0x00};
    return AnsiToUtf16(text);
}

// The system code page is code page 936, so this is the GBK conversion.
Bytes TextConverter::AnsiToUtf16(const Text& text) const { return gbkToUtf16(text); }

Bytes TextConverter::GbkToUnicode(const Text& text) const { return gbkToUtf16(text); }

Bytes TextConverter::TextToUtf8(const Text& text) const { return textToUtf8(text); }

Text TextConverter::Utf8ToText(const Bytes& utf8) const { return utf8ToGbk(utf8); }

Bytes TextConverter::Utf16ToUtf8(const Bytes& utf16) const {
    // The size counts every unit, but only the units up to and including the
    // first zero unit are converted; the rest of the buffer stays zero. A zero
    // byte in UTF-8 comes only from a zero unit, so zeroing everything after
    // the first zero byte of the whole conversion gives the same bytes.
    std::string out = codepage::encodeUtf8(utf16le::units(utf16));
    const auto zero = out.find('\0');
    if (zero != std::string::npos) std::fill(out.begin() + static_cast<std::ptrdiff_t>(zero), out.end(), '\0');
    return Bytes(std::move(out));
}

Bytes TextConverter::Utf8ToUtf16(const Bytes& utf8) const {
    return utf16le::bytes(codepage::decodeUtf8(utf8.view()));
}

// The empty text needs no dictionaries, so it does not load them.
Text TextConverter::SimplifiedToTraditional(const Text& text) const {
    if (text.empty()) return {};
    return ChineseVariantMap::simplifiedToTraditional().mapKeepingLength(text);
}

Text TextConverter::TraditionalToSimplified(const Text& text) const {
    if (text.empty()) return {};
    return ChineseVariantMap::traditionalToSimplified().mapKeepingLength(text);
}

Bytes TextConverter::textToUtf8(const Text& text) const {
    const Bytes utf16 = AnsiToUtf16(text);
    return Utf16ToUtf8(utf16);
}

Bytes TextConverter::gbkToUtf16(const Text& text) const {
    if (text.empty()) return {};
    std::u16string units = codepage::decodeCp936(text.view());
    units.push_back(u'\0');
    return utf16le::bytes(units);
}

Text TextConverter::utf8ToGbk(const Bytes& utf8) const {
    const Bytes utf16 = Utf8ToUtf16(utf8);
    return Utf16ToGbk(utf16);
}

} // namespace textconv
