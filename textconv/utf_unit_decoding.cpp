#include "textconv/utf_unit_decoding.h"

#include "textconv/utf_scalars.h"

namespace textconv::codepage {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

void putCodePoint(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        out += utf::leadSurrogate(c);
        out += utf::trailSurrogate(c);
    }
}

} // namespace

// UTF-16 in either byte order; an unpaired surrogate and an odd last byte
// read as U+FFFD, as ICU reads them.
std::u16string decodeUtf16(std::string_view bytes, bool bigEndian) {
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
std::u16string decodeUtf32(std::string_view bytes, bool bigEndian) {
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

} // namespace textconv::codepage
