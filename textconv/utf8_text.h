// Moving between the UTF-8 the outside world speaks (source literals, the
// command line, the window toolkit) and the code page 936 Text the program
// works in. Characters that code page 936 lacks become "?".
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
