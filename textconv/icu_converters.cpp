#include "textconv/icu_converters.h"

#include "textconv/charset_names.h"

#include <string>

namespace textconv::codepage::icuconv {
namespace {

// ICU's own substitution silently drops default-ignorable characters (the
// zero-width joiner, the byte order mark...); the desktop writes "?" for
// every character the code page lacks, so this callback does too.
void substituteEveryUnmappable(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                               UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return; // reset, close, clone: nothing to write
    *status = U_ZERO_ERROR;
    icu_library::functions()->ucnv_cbFromUWriteSub(args, 0, status);
}

// ICU writes some charsets' own substitute (U+001A) for bytes that form no
// character; undecodable input always becomes U+FFFD here.
void replaceUndecodable(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;
    *status = U_ZERO_ERROR;
    static const UChar kFffd = 0xFFFD;
    icu_library::functions()->ucnv_cbToUWriteUChars(args, &kFffd, 1, 0, status);
}

} // namespace

ConverterPtr openCp936() {
    const icu_library::Library* icu = icu_library::functions();
    if (!icu) return ConverterPtr();
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(icu->ucnv_open("windows-936-2000", &status));
    if (U_FAILURE(status)) return ConverterPtr();
    icu->ucnv_setSubstChars(c.get(), "?", 1, &status);
    icu->ucnv_setFromUCallBack(c.get(), substituteEveryUnmappable, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(c) : ConverterPtr();
}

ConverterPtr openCharset(std::string_view charsetName) {
    if (!isPlainCharsetName(charsetName)) return ConverterPtr();
    const icu_library::Library* icu = icu_library::functions();
    if (!icu) return ConverterPtr();
    const std::string_view windows = windowsCharsetIcuName(charsetName);
    const std::string name(windows.empty() ? charsetName : windows);
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(icu->ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || !c) return ConverterPtr();
    icu->ucnv_setToUCallBack(c.get(), replaceUndecodable, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(c) : ConverterPtr();
}

} // namespace textconv::codepage::icuconv
