// The code page layer: the one place that talks to ICU for conversions.
//
// The system code page is code page 936 everywhere this program runs,
// whatever the locale says, so "active code page" and "936" are one table:
// ICU's Microsoft table "windows-936-2000" (0x80 is the euro sign).
//
// Replacement rules, matching what the desktop conversion services do:
//  - decoding: bytes that form no character become U+FFFD;
//  - encoding to 936: a character the code page lacks becomes "?" (0x3F),
//    invisible ones (zero-width joiner, byte order mark...) included;
//  - encoding to UTF-8: an unpaired surrogate becomes U+FFFD.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textconv::codepage {

// Code page 936 bytes to UTF-16 code units (no terminator added).
std::u16string decodeCp936(std::string_view bytes);

// UTF-16 code units to code page 936 bytes (no terminator added).
std::string encodeCp936(std::u16string_view units);

// Like encodeCp936, but a base character followed by combining marks is first
// composed into its precomposed character where Unicode has one ("u" U+0308
// U+0301 gives U+01D8), as the desktop's composite check does. A mark that
// composes with nothing stays a character of its own.
std::string encodeCp936Composed(std::u16string_view units);

// True when code page 936 holds the character and reads it back unchanged.
bool cp936Has(char32_t codePoint);

// Bytes in a character set named as ICU or Windows name it, to UTF-16; a
// leading byte order mark is dropped. nullopt when the name is empty or names
// no character set this layer knows.
std::optional<std::u16string> decodeCharset(std::string_view bytes, std::string_view charsetName);

// UTF-8 bytes to UTF-16 code units; invalid sequences become U+FFFD.
std::u16string decodeUtf8(std::string_view bytes);

// UTF-16 code units to UTF-8 bytes; unpaired surrogates become U+FFFD.
std::string encodeUtf8(std::u16string_view units);

// True when the bytes are well-formed UTF-8 (used to reject bad input early).
bool isValidUtf8(std::string_view bytes);

} // namespace textconv::codepage
