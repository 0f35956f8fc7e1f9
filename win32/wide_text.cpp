/*
 * Converts text between UTF-8 and UTF-16; Errors::Replace substitutes ill-formed input, and
 * results are dereferenced without a check.
 */
#include "win32/wide_text.h"

#include "textconv/unicode.h"

namespace winui {

using textconv::unicode::Errors;

std::wstring wideFromUtf8(std::string_view utf8) {
    return *textconv::unicode::utf16FromUtf8<std::wstring>(utf8, Errors::Replace);
}

std::string utf8FromWide(std::wstring_view wide) {
    return *textconv::unicode::utf8FromUtf16(unitsOf(wide), Errors::Replace);
}

} // namespace winui
