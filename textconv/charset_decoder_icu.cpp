// Named character sets on ICU's converters (charset_decoder.h).
#include "textconv/charset_decoder.h"

#include "textconv/icu_converters.h"

namespace textconv::codepage {

static_assert(kMaxCharsetNameLength == UCNV_MAX_CONVERTER_NAME_LENGTH);

namespace {

// Everything ICU reads from the bytes, however long.
std::optional<std::u16string> toUnicode(UConverter* c, std::string_view bytes) {
    std::u16string out(bytes.size() + 16, u'\0');
    const char* source = bytes.data();
    const char* sourceEnd = source + bytes.size();
    std::size_t used = 0;
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        UChar* target = out.data() + used;
        icu_library::functions()->ucnv_toUnicode(c, &target, out.data() + out.size(), &source, sourceEnd, nullptr,
                                                 true, &status);
        used = static_cast<std::size_t>(target - out.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (U_FAILURE(status)) return std::nullopt;
        out.resize(used);
        return out;
    }
}

} // namespace

std::optional<NamedCharset> decodeNamedCharset(std::string_view bytes, std::string_view charsetName) {
    icuconv::ConverterPtr c = icuconv::openCharset(charsetName);
    if (!c) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const std::string_view name = icu_library::functions()->ucnv_getName(c.get(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    // ICU's own names for the two sets the layer reads itself, reached by a
    // spelling no alias holds (such as "x-UTF-8").
    if (name == "windows-936-2000") return NamedCharset{BuiltInCharset::Cp936, {}};
    if (name == "UTF-8") return NamedCharset{BuiltInCharset::Utf8, {}};
    std::optional<std::u16string> units = toUnicode(c.get(), bytes);
    if (!units) return std::nullopt;
    return NamedCharset{BuiltInCharset::None, std::move(*units)};
}

} // namespace textconv::codepage
