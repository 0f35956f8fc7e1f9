#include "textconv/icu_converters.h"

#include "textconv/windows_charset_names.h"

#include <unicode/ucnv_cb.h>

#include <algorithm>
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
    ucnv_cbFromUWriteSub(args, 0, status);
}

// ICU writes some charsets' own substitute (U+001A) for bytes that form no
// character; undecodable input always becomes U+FFFD here.
void replaceUndecodable(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) return;
    *status = U_ZERO_ERROR;
    static const UChar kFffd = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &kFffd, 1, 0, status);
}

// Letters, digits and "-_.:" only: keeps ICU's converter options (",swaplfnl",
// ",locale=") and anything path-like out of a name that comes from the user.
bool isPlainCharsetName(std::string_view name) {
    if (name.empty() || name.size() >= UCNV_MAX_CONVERTER_NAME_LENGTH) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
               ch == '_' || ch == '.' || ch == ':';
    });
}

} // namespace

ConverterPtr openCp936() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("windows-936-2000", &status));
    if (U_FAILURE(status)) return ConverterPtr();
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    ucnv_setFromUCallBack(c.get(), substituteEveryUnmappable, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(c) : ConverterPtr();
}

ConverterPtr openCharset(std::string_view charsetName) {
    if (!isPlainCharsetName(charsetName)) return ConverterPtr();
    std::string name(charsetName);
    for (const WindowsCharsetName& w : kWindowsCharsetNames) {
        if (ucnv_compareNames(std::string(w.name).c_str(), name.c_str()) == 0) {
            name = w.icuName;
            break;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || !c) return ConverterPtr();
    ucnv_setToUCallBack(c.get(), replaceUndecodable, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(c) : ConverterPtr();
}

} // namespace textconv::codepage::icuconv
