#include "textconv/text_converter.h"

#include "textconv/codepage.h"
#include "textconv/utf16le.h"

#include <algorithm>

namespace textconv {

void TextConverter::Destroy() {}

TextConverter* TextConverter::Copy() const { return new TextConverter(*this); }

Text TextConverter::UrlEncodeUtf8(const Text& text) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const Bytes utf8 = TextToUtf8(text);
    std::string r;
    r.reserve(utf8.size() * 3);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = utf8.at(i);
        if (c >= 0x21 && c <= 0x7A) {
            r.push_back(static_cast<char>(c));
        } else {
            r.push_back('%');
            r.push_back(kHex[c >> 4]);
            r.push_back(kHex[c & 0x0F]);
        }
    }
    // Drop the escape of the zero byte that TextToUtf8 appends.
    if (r.size() >= 3 && r.compare(r.size() - 3, 3, "%00") == 0) r.resize(r.size() - 3);
    return Text(r);
}

Bytes TextConverter::AnsiToUtf8(const Text& text) const { return textToUtf8(text); }

Bytes TextConverter::AnsiToUtf16(const Text& text) const {
    if (text.empty()) return {};
    std::u16string units = codepage::decodeCp936(text.view());
    units.push_back(u'\0');
    return utf16le::bytes(units);
}

Bytes TextConverter::TextToUtf8(const Text& text) const { return textToUtf8(text); }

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

Bytes TextConverter::textToUtf8(const Text& text) const {
    const Bytes utf16 = AnsiToUtf16(text);
    return Utf16ToUtf8(utf16);
}

} // namespace textconv
