/*
 * Checks UTF-8 and converts between UTF-8 and UTF-16LE. Both converters hand the input to
 * simd::byBlocks with a vector kernel and a portable loop; the two share the output cursor o, so
 * each goes on writing where the other stopped. The writers check no room themselves: the caller
 * provides it beforehand, as utf8FromUtf16 does. Rejection is likewise settled before a writer
 * runs, since the writers replace or carry what is ill-formed.
 */
#include "textconv/unicode.h"

#include "textconv/simd/kernels.h"
#include "textconv/utf_scalars.h"

#include <algorithm>
#include <cstdint>

namespace textconv::unicode {
namespace {

using utf::Byte;
using utf::bytesOf;
using utf::distance;
constexpr char16_t kReplacement = 0xFFFD;

// The scalar reader indexes with 32 bits: longer input is checked in pieces
// cut before the first byte of a character.
constexpr std::size_t kMostAtOnce = std::size_t{256} << 20;

bool isValidPiece(std::string_view bytes) {
    const Byte* s = bytesOf(bytes);
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::int32_t i = 0;
    while (i < length) {
        if (utf::nextUtf8(s, i, length) < 0) return false;
    }
    return true;
}

} // namespace

// A cut backs up at most three bytes from the limit, so every piece is non-empty and the loop ends
// even on a long run of stray continuation bytes.
bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t cut = pieceLength(bytes, kMostAtOnce);
        if (!isValidPiece(bytes.substr(0, cut))) return false;
        bytes.remove_prefix(cut);
    }
    return true;
}

std::size_t characterLength(std::string_view bytes) {
    if (bytes.empty()) return 0;
    std::int32_t i = 0;
    // No character is longer than four bytes, so the reader needs no more, and the narrowing cast
    // holds for input of any size.
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), 4));
    return utf::nextUtf8(bytesOf(bytes), i, length) < 0 ? 0 : static_cast<std::size_t>(i);
}

std::size_t utf8ToUtf16le(std::string_view bytes, char* out) {
    const Byte* s = bytesOf(bytes);
    const Byte* p = s;
    const Byte* end = s + bytes.size();
    Byte* o = bytesOf(out);
    const auto kernel = simd::kernels().utf8ToUtf16le;
    simd::byBlocks(
        p, end, end, kernel != nullptr, [&](const Byte* q) { return kernel(q, end, o); },
        [&](const Byte*& q, const Byte* until) {
            // `until` limits only where a character may start. Reads go up to `end`, so a
            // character lying across `until` is converted whole and q may finish beyond it.
            while (q < until) {
                if (*q < 0x80) {
                    utf::widenAscii(q, end, o);
                    continue;
                }
                char32_t c;
                // The quick path needs four readable bytes even though it consumes three. Its 0
                // can't be mistaken for U+0000, which the ASCII branch has already taken.
                if (end - q >= 4 && (c = utf::threeByteSequence4(q)) != 0)
                    q += 3;
                else
                    c = utf::nextUtf8Character(s, q, end);
                if (c < 0x10000) {
                    o = utf::putUtf16le(o, static_cast<char16_t>(c));
                } else {
                    // U+1F600, for example, becomes D83D then DE00, stored as 3D D8 00 DE.
                    o = utf::putUtf16le(o, utf::leadSurrogate(c));
                    o = utf::putUtf16le(o, utf::trailSurrogate(c));
                }
            }
            return true;
        });
    return distance(bytesOf(out), o);
}

std::size_t utf16leToUtf8(std::string_view data, char* out, Errors errors) {
    const Byte* p = bytesOf(data);
    // Rounds down to whole units, so an odd last byte is never read.
    const Byte* end = p + data.size() / 2 * 2;
    Byte* o = bytesOf(out);
    const bool carry = errors == Errors::Carry;
    const auto kernel = simd::kernels().utf16leToUtf8;
    // The kernels leave every block holding a surrogate to the loop here.
    simd::byBlocks(
        p, end, end, kernel != nullptr, [&](const Byte* q) { return kernel(q, end, o); },
        [&](const Byte*& q, const Byte* until) {
            while (q < until) {
                const char16_t u = utf::utf16leAt(q);
                if (u < 0x80) {
                    utf::narrowAscii(q, end, o);
                    continue;
                }
                q += 2;
                if (!utf::isSurrogate(u)) {
                    o = utf::putUtf8NonAsciiWide(o, u);
                } else if (utf::isLeadSurrogate(u) && end - q >= 2 && utf::isTrailSurrogate(utf::utf16leAt(q))) {
                    o = utf::putUtf8(o, utf::supplementary(u, utf::utf16leAt(q)));
                    q += 2;
                } else {
                    // Only the one unit is consumed, so whatever follows is read afresh: D800 0041
                    // gives EF BF BD 41, or ED A0 80 41 with Carry.
                    o = utf::putUtf8NonAscii(o, carry ? u : kReplacement);
                }
            }
            return true;
        });
    return distance(bytesOf(out), o);
}

// Must pair surrogates exactly as utf16leToUtf8 does, because Utf16ToUtf8 sizes its zero-filled
// tail by this count. The units 0041 4E2D D83D DE00 give 1 + 3 + 4 = 8.
std::size_t utf16leUtf8Length(std::string_view data) {
    const Byte* p = bytesOf(data);
    const Byte* end = p + data.size() / 2 * 2;
    std::size_t n = 0;
    while (p < end) {
        const char16_t u = utf::utf16leAt(p);
        p += 2;
        if (utf::isLeadSurrogate(u) && end - p >= 2 && utf::isTrailSurrogate(utf::utf16leAt(p))) {
            p += 2;
            n += 4;
        } else {
            // An unpaired surrogate takes three bytes, U+FFFD's or its own.
            n += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        }
    }
    return n;
}

bool hasUnpairedSurrogate(std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!utf::isSurrogate(units[i])) continue;
        if (!utf::isLeadSurrogate(units[i]) || i + 1 == units.size() || !utf::isTrailSurrogate(units[i + 1]))
            return true;
        // Steps over the trail half just matched; otherwise the next round would take it for an
        // unpaired one.
        ++i;
    }
    return false;
}

std::optional<std::string> utf8FromUtf16(std::u16string_view units, Errors errors) {
    if (errors == Errors::Reject && hasUnpairedSurrogate(units)) return std::nullopt;
    const std::string_view data(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    std::string out;
    // Three bytes per unit is the worst case, as a surrogate pair needs only four for its two
    // units. The second resize trims to what was written.
    out.resize(units.size() * 3 + utf::kSlack);
    out.resize(utf16leToUtf8(data, out.data(), errors));
    return out;
}

} // namespace textconv::unicode
