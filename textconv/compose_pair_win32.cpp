// composePair() on Windows' own normalizer, NormalizeString.
#include "textconv/compose_pair.h"

#include "textconv/utf_scalars.h"

#include <windows.h>

#include <string>

namespace textconv::codepage {
namespace {

std::u16string units(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    return {utf::leadSurrogate(c), utf::trailSurrogate(c)};
}

// Form C of `text`, or empty when the normalizer fails.
std::u16string formC(const std::u16string& text) {
    WCHAR out[8];
    const int n = NormalizeString(NormalizationC, reinterpret_cast<LPCWSTR>(text.data()),
                                  static_cast<int>(text.size()), out, static_cast<int>(std::size(out)));
    if (n <= 0) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(out), static_cast<std::size_t>(n));
}

// The one code point `text` holds, or kNotComposed.
char32_t single(const std::u16string& text) {
    if (text.size() == 1 && !utf::isSurrogate(text[0])) return text[0];
    if (text.size() == 2 && utf::isLeadSurrogate(text[0]) && utf::isTrailSurrogate(text[1]))
        return utf::supplementary(text[0], text[1]);
    return kNotComposed;
}

} // namespace

// The pair composes when form C makes one character of the two. A base that
// form C itself changes (a singleton such as U+2126 OHM SIGN) composes with
// nothing, as Unicode's pairwise composition has it.
char32_t composePair(char32_t base, char32_t mark) {
    const std::u16string alone = units(base);
    if (formC(alone) != alone) return kNotComposed;
    const char32_t composed = single(formC(alone + units(mark)));
    return composed == base ? kNotComposed : composed;
}

} // namespace textconv::codepage
