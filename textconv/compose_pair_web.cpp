// composePair() in the browser: String.prototype.normalize, form C.
#include "textconv/compose_pair.h"

#include <emscripten.h>

namespace textconv::codepage {
namespace {

// The pair composes when form C makes one character of the two. A base that
// form C itself changes (a singleton such as U+2126 OHM SIGN) composes with
// nothing, as Unicode's pairwise composition has it.
// clang-format off
EM_JS(int, browserComposePair, (int base, int mark), {
    const alone = String.fromCodePoint(base);
    if (alone.normalize('NFC') !== alone) return 0;
    const composed = Array.from((alone + String.fromCodePoint(mark)).normalize('NFC'));
    if (composed.length !== 1) return 0;
    const c = composed[0].codePointAt(0);
    return c === base ? 0 : c;
});
// clang-format on

} // namespace

char32_t composePair(char32_t base, char32_t mark) {
    return static_cast<char32_t>(browserComposePair(static_cast<int>(base), static_cast<int>(mark)));
}

} // namespace textconv::codepage
