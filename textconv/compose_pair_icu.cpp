// composePair() on ICU's normalizer, loaded at the first mark (icu_library.h).
#include "textconv/compose_pair.h"

#include "textconv/icu_library.h"

namespace textconv::codepage {

char32_t composePair(char32_t base, char32_t mark) {
    const icu_library::Library* icu = icu_library::functions();
    if (!icu) return kNotComposed;
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so it is never closed here.
    const UNormalizer2* nfc = icu->unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return kNotComposed;
    const UChar32 composed = icu->unorm2_composePair(nfc, static_cast<UChar32>(base), static_cast<UChar32>(mark));
    // ICU returns a negative value for a pair without a composite, so the sign is tested before
    // the cast; U+0075 with U+0308 gives U+00FC.
    return composed < 0 ? kNotComposed : static_cast<char32_t>(composed);
}

} // namespace textconv::codepage
