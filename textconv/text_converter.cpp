#include "textconv/text_converter.h"

#include "textconv/chinese_variants.h"
#include "textconv/codepage.h"
#include "textconv/cp936_tables.h"
#include "textconv/percent_escape.h"
#include "textconv/simd/sse2_steps.h"
#include "textconv/unicode.h"
#include "textconv/utf_bytes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace textconv {
namespace {

using codepage::Marks;
using utf::Byte;

// A character's position in the digit string after "a".."z" became capitals;
// -2 for one that is not in it (its position is taken as -1, less one).
constexpr std::array<signed char, 256> kDigitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-2);
    for (int c = 0; c < 256; ++c) {
        const int upper = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        const std::string_view digits(kHexDigits);
        const auto position = digits.find(static_cast<char>(upper));
        if (position != std::string_view::npos) values[static_cast<std::size_t>(c)] = static_cast<signed char>(position);
    }
    return values;
}();

int digitValue(unsigned char c) { return kDigitValues[c]; }

// What an escape at the very end of the text makes of the digits it lacks.
enum class MissingDigits { ReadAsZero, LeftOut };

// The byte that the escape or plain byte at in[i] stands for; moves i past
// it. Each of an escape's two digits is read by ParseHex's rule, so "%" and
// a non-digit still give a byte.
inline unsigned char percentDecodedByteAt(std::string_view in, std::size_t& i, MissingDigits missing) {
    if (in[i] != '%') return static_cast<unsigned char>(in[i++]);
    const auto digitAt = [&](std::size_t k) { return digitValue(static_cast<unsigned char>(in[i + k])); };
    int v;
    if (i + 2 < in.size()) {
        v = digitAt(1) * 16 + digitAt(2);
    } else if (i + 1 < in.size()) {
        v = missing == MissingDigits::ReadAsZero ? digitAt(1) * 16 : digitAt(1);
    } else {
        v = 0;
    }
    i += 3;
    return static_cast<unsigned char>(v & 0xFF);
}

// UrlEncodeUtf8 keeps 0x21..0x7A; UrlEncode keeps * , - . / 0-9 @ A-Z _ a-z.
constexpr KeptBytes kUtf8UrlKept = keptBytes([](unsigned char c) { return c >= 0x21 && c <= 0x7A; });
constexpr KeptBytes kUrlKept = keptBytes([](unsigned char c) {
    const bool escaped = c < 0x2A || c == 0x2B || (c >= 0x3A && c <= 0x3F) || (c >= 0x5B && c <= 0x5E) || c == 0x60 ||
                         c > 0x7A;
    return !escaped;
});

using utf::bytesOf;

// A text made by `write(char* out)`, which writes at most `upperBound` bytes.
template <class Write>
Text writtenText(std::size_t upperBound, Write write) {
    return Text(ByteStorage::written(upperBound, write));
}

// The same, for writers that never write a zero byte: a result that can be
// many times its operand is not searched for one again.
template <class Write>
Text writtenZeroFreeText(std::size_t upperBound, Write write) {
    return Text::fromZeroFreeBytes(ByteStorage::written(upperBound, write));
}

template <class Write>
Bytes writtenBytes(std::size_t upperBound, Write write) {
    return Bytes(ByteStorage::written(upperBound, write));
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

// The UTF-8 of each character goes straight into its escapes; the escape of
// the zero byte that TextToUtf8 appends would be removed again, so it is
// never written. Escapes and kept bytes (0x21..0x7A) are never zero.
Text TextConverter::UrlEncodeUtf8(const Text& text) const {
    if (text.empty()) return {};
    const std::string_view in = text.view();
    // A byte gives at most 3 bytes of UTF-8 (a lone lead byte, U+FFFD), each escaped.
    return writtenZeroFreeText(in.size() * 9 + utf::kSlack, [&](char* out) {
        struct {
            char* o;
            void ascii(const Byte*& p, const Byte* end) {
                for (; p < end && *p < 0x80; ++p) o = percentEscapeByte(o, *p, kUtf8UrlKept);
            }
            // Every byte of a character's UTF-8 is 0x80 or above: escaped.
            void unit(char16_t u) {
                Byte utf8[4];
                const Byte* end = utf::putUtf8NonAscii(utf8, u);
                for (const Byte* b = utf8; b < end; ++b) o = putEscape(o, *b);
            }
        } sink{out};
        codepage::decodeCp936(codepage::cp936Decoding(), bytesOf(in), bytesOf(in) + in.size(), sink);
        return static_cast<std::size_t>(sink.o - out);
    });
}

Text TextConverter::UrlDecodeUtf8(const Text& text) const {
    // The escapes are decoded a block at a time and the block read as UTF-8
    // at once, so the decoded bytes never exist whole. A decoded zero byte
    // ends the text, as the zero character it reads as would.
    const std::string_view in = text.view();
    const std::size_t length = in.size();
    return writtenText(length + utf::kSlack, [&](char* out) {
        codepage::Cp936Writer writer(out, Marks::Compose);
        char block[16384];
        std::size_t used = 0; // bytes in the block, the first ones left over from the last round
        std::size_t i = 0;
        for (;;) {
            bool zero = false;
            while (used < sizeof block && i < length) {
                // An escape at the very end reads fewer digits; a bare "%" reads as 0.
                const Byte byte = percentDecodedByteAt(in, i, MissingDigits::LeftOut);
                if (byte == 0) {
                    zero = true;
                    break;
                }
                block[used++] = static_cast<char>(byte);
            }
            const bool last = zero || i >= length;
            const std::size_t taken = writer.feedUtf8(std::string_view(block, used), last);
            if (last) break;
            std::memmove(block, block + taken, used - taken);
            used -= taken;
        }
        return writer.written();
    });
}

Text TextConverter::Utf8ToGbk(const Bytes& utf8) const { return utf8ToGbk(utf8); }

Bytes TextConverter::AnsiToUtf8(const Text& text) const { return textToUtf8(text); }

Text TextConverter::DecodeWithCharset(const Bytes& data, const Text& charset) const {
    std::optional<ByteStorage> text = codepage::charsetToCp936(data.view(), charset.view());
    if (!text) return {};
    return Text(std::move(*text));
}

// The zero byte is among the escaped ones, so the result holds none.
Text TextConverter::UrlEncode(const Text& text) const {
    const std::string_view in = text.view();
    return writtenZeroFreeText(in.size() * 3 + 1, [&](char* out) { return percentEscape(in, kUrlKept, out); });
}

Text TextConverter::UrlDecode(const Text& text) const {
    const std::string_view in = text.view();
    return writtenText(in.size(), [&](char* out) {
        char* o = out;
        for (std::size_t i = 0; i < in.size();) {
            // A digit past the end of the text counts 0; an escape of 0 gives nothing.
            const Byte byte = percentDecodedByteAt(in, i, MissingDigits::ReadAsZero);
            if (byte != 0) *o++ = static_cast<char>(byte);
        }
        return static_cast<std::size_t>(o - out);
    });
}

Bytes TextConverter::GbkToUtf16(const Text& text) const { return gbkToUtf16(text); }

Text TextConverter::Utf16ToGbk(const Bytes& utf16) const {
    // Only the units before the first zero unit reach the text: the zero
    // unit becomes the zero byte that ends it.
    const std::string_view units = utf::beforeFirstZeroUnit(utf16.view());
    return writtenText(units.size() + utf::kSlack,
                       [&](char* out) { return codepage::utf16leToCp936(units, out, Marks::Compose); });
}

Bytes TextConverter::TextToUtf16(const Text& text) const {
    if (text.empty()) return Bytes{0x00, 0x00};
    return AnsiToUtf16(text);
}

// This program takes code page 936 as the system code page, so this is the
// GBK conversion.
Bytes TextConverter::AnsiToUtf16(const Text& text) const { return gbkToUtf16(text); }

Bytes TextConverter::GbkToUnicode(const Text& text) const { return gbkToUtf16(text); }

Bytes TextConverter::TextToUtf8(const Text& text) const { return textToUtf8(text); }

Text TextConverter::Utf8ToText(const Bytes& utf8) const { return utf8ToGbk(utf8); }

Bytes TextConverter::Utf16ToUtf8(const Bytes& utf16) const {
    // The size counts every unit, but only the units up to and including the
    // first zero unit are converted; the rest of the result stays zero.
    const std::string_view data = utf16.view().substr(0, utf16.size() / 2 * 2);
    const std::string_view converted = data.substr(0, std::min(data.size(), utf::beforeFirstZeroUnit(data).size() + 2));
    const std::string_view rest = data.substr(converted.size());
    return writtenBytes(data.size() / 2 * 3 + utf::kSlack, [&](char* out) {
        const std::size_t written = unicode::utf16leToUtf8(converted, out);
        const std::size_t zeros = unicode::utf16leUtf8Length(rest);
        std::memset(out + written, 0, zeros);
        return written + zeros;
    });
}

Bytes TextConverter::Utf8ToUtf16(const Bytes& utf8) const {
    const std::string_view in = utf8.view();
    return writtenBytes(in.size() * 2 + utf::kSlack, [&](char* out) { return unicode::utf8ToUtf16le(in, out); });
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

// Code page 936 goes straight to UTF-8, as the two conversions through
// UTF-16 would give it, and the zero unit's zero byte follows.
Bytes TextConverter::textToUtf8(const Text& text) const {
    if (text.empty()) return {};
    const std::string_view in = text.view();
    return writtenBytes(in.size() * 3 + 1 + utf::kSlack, [&](char* out) {
        const std::size_t n = codepage::cp936ToUtf8(in, out);
        out[n] = '\0';
        return n + 1;
    });
}

Bytes TextConverter::gbkToUtf16(const Text& text) const {
    if (text.empty()) return {};
    const std::string_view in = text.view();
    return writtenBytes(in.size() * 2 + 2 + utf::kSlack, [&](char* out) {
        const std::size_t n = codepage::cp936ToUtf16le(in, out);
        out[n] = out[n + 1] = '\0';
        return n + 2;
    });
}

// UTF-8 goes straight to code page 936, as the two conversions through
// UTF-16 would give it: up to the first zero character, marks composed.
// The writer stops at the first zero byte and writes none itself, so the
// result holds none.
Text TextConverter::utf8ToGbk(const Bytes& utf8) const {
    const std::string_view in = utf8.view();
    return writtenZeroFreeText(in.size() + utf::kSlack, [&](char* out) {
        return codepage::utf8ToCp936(in, out, Marks::Compose, codepage::ZeroByte::Ends);
    });
}

} // namespace textconv
