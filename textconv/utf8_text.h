// Moving between UTF-8 (or UTF-16) and the converter's code page 936 Text,
// for a converter operand given as UTF-8 (the charset name the command line
// takes) and for the tests. Characters that code page 936 lacks become "?":
// no text a user types goes this way (ARCHITECTURE.md, "Text").
#pragma once

#include "textconv/text.h"

#include <string>
#include <string_view>

namespace textconv {

Text textFromUtf8(std::string_view utf8);
std::string utf8FromText(const Text& text);

Text textFromUtf16(std::u16string_view utf16);
std::u16string utf16FromText(const Text& text);

} // namespace textconv
