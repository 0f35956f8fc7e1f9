// The code page layer: code page 936 to and from UTF-8 and UTF-16, and the
// named character sets; UTF-8 and UTF-16 between themselves are unicode.h's.
// Code page 936 runs on lookup tables read from ICU's Microsoft table
// "windows-936-2000" (cp936_tables.h); the named character sets run on ICU's
// converters (icu_converters.h).
//
// The system code page is code page 936 everywhere this program runs,
// whatever the locale says, so "active code page" and "936" are one table.
//
// Replacement rules, the same on every path through this layer (tables or
// ICU), so a text converts alike whichever operation carries it:
//  - decoding 936: bytes that form no character become U+FFFD (a lead byte
//    that no valid byte follows stands alone, and the next byte starts the
//    next character);
//  - decoding UTF-8: each ill-formed subsequence becomes one U+FFFD;
//  - encoding to 936: a character the code page lacks becomes "?" (0x3F),
//    one per code point, invisible ones (zero-width joiner, byte order
//    mark...) and unpaired surrogates included.
//
// The writers put their result at `out`, which must have room for the bound
// each one states plus utf::kSlack (they copy runs of ASCII in whole blocks),
// and return the number of bytes written. Lengths of UTF-16
// data count bytes, two a unit, low byte first; an odd last byte is ignored.
#pragma once

#include "textconv/byte_storage.h"
#include "textconv/cp936_tables.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textconv::codepage {

// Whether a character followed by combining marks is first composed into its
// precomposed form where code page 936 has that form ("u" U+0308 U+0301
// gives U+01D8): a character typed or pasted in decomposed form then finds its
// code page 936 form instead of becoming "?". A mark that composes with
// nothing stays a character of its own.
enum class Marks { Keep, Compose };

// Whether a zero byte in UTF-8 is converted like any other character, or
// ends the text where it stands (a zero character ends a Text): the writer
// then stops there without reading on, so no caller has to look for it first.
enum class ZeroByte { Converted, Ends };

// ---- writers ----

// Code page 936 to UTF-8; room: 3 bytes per byte.
std::size_t cp936ToUtf8(std::string_view bytes, char* out);
// Code page 936 to UTF-16LE; room: 2 bytes per byte.
std::size_t cp936ToUtf16le(std::string_view bytes, char* out);
// UTF-16LE to code page 936; room: 1 byte per data byte.
std::size_t utf16leToCp936(std::string_view data, char* out, Marks marks);
// UTF-8 to code page 936; room: 1 byte per byte.
std::size_t utf8ToCp936(std::string_view bytes, char* out, Marks marks, ZeroByte zero = ZeroByte::Converted);

// A code page 936 writer fed in pieces, keeping what the composite check
// needs between them (the percent decoder feeds it its UTF-8 output). Room at
// `out`: 1 byte per UTF-8 byte, 1 per UTF-16LE data byte.
class Cp936Writer {
public:
    Cp936Writer(char* out, Marks marks, ZeroByte zero = ZeroByte::Converted);
    // Converts the start of `bytes` up to where a sequence may go on in the
    // next piece (all of it when `last`) and returns how many bytes it took;
    // the caller hands the rest over again, in front of the next piece. With
    // ZeroByte::Ends it stops at a zero byte, which it does not take, and
    // takes nothing from then on.
    std::size_t feedUtf8(std::string_view bytes, bool last);
    void putUtf16le(std::string_view data);
    std::size_t written() const { return static_cast<std::size_t>(out_ - begin_); }

private:
    const Cp936Encoding& table_;
    bool compose_;                         // marks join the character before them
    bool zeroEnds_;                        // a zero byte ends the UTF-8
    bool ended_ = false;                   // a zero byte was met
    utf::Byte* begin_;
    utf::Byte* out_;
    utf::Byte* baseStart_ = nullptr; // where the character that marks may join begins
    char32_t base_ = 0xFFFFFFFF;     // that character; none yet
};

// ---- whole values ----

// Code page 936 bytes to UTF-16 code units (no terminator added).
std::u16string decodeCp936(std::string_view bytes);
// UTF-16 code units to code page 936 bytes (no terminator added).
std::string encodeCp936(std::u16string_view units);
// True when code page 936 holds the character and reads it back unchanged.
bool cp936Has(char32_t codePoint);

// Bytes in a character set named as ICU or Windows name it, to code page 936;
// a leading byte order mark is dropped. nullopt when the name is empty or
// names no character set this layer knows.
std::optional<ByteStorage> charsetToCp936(std::string_view bytes, std::string_view charsetName);

} // namespace textconv::codepage
