// Moving between UTF-8 (or UTF-16) and the converter's code page 936 Text,
// for a converter operand given as UTF-8 (the charset name the command line
// takes) and for the tests. Characters that code page 936 lacks become "?":
// no text a user types goes this way (ARCHITECTURE.md, "Text").
#pragma once

#include "textconv/text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace textconv {

Text textFromUtf8(std::string_view utf8);
std::string utf8FromText(const Text& text);

Text textFromUtf16(std::u16string_view utf16);
std::u16string utf16FromText(const Text& text);

// Whether byte `c` continues a UTF-8 character rather than starting one.
constexpr bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// How much of `utf8` to take when at most `most` bytes may go at once: all
// of it if it fits, else `most` less the start of a character cut there (a
// character has at most three continuation bytes), so that each piece of
// well-formed text is well-formed.
constexpr std::size_t utf8PieceLength(std::string_view utf8, std::size_t most) {
    if (utf8.size() <= most) return utf8.size();
    std::size_t n = most;
    while (n > most - 3 && isUtf8Continuation(utf8[n])) --n;
    return n;
}

} // namespace textconv
