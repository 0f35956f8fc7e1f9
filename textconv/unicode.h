// Unicode for the whole program: whether bytes are UTF-8, UTF-8 to and from
// UTF-16 with a choice of what ill-formed input becomes, and where UTF-8 may
// be cut without splitting a character. The converter's UTF operations, the
// core, the command line and every front end's bridge to its toolkit convert
// here and nowhere else; the vector kernels (simd/kernels.h) carry the long
// runs. It sits in the converter's library, the lowest layer, because those
// kernels live there.
//
// UTF-16 held in bytes (the converter's operands) is UTF-16LE, two bytes a
// unit, low byte first; an odd last byte is ignored. UTF-16 held in a string
// of 16-bit units (std::u16string, a QString, or std::wstring where wchar_t is
// a UTF-16 unit) is the same in memory on every processor this program is
// built for, which stores the low byte first.
#pragma once

#include "textconv/utf_bytes.h"

#include <bit>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textconv::unicode {

static_assert(std::endian::native == std::endian::little, "UTF-16 units in memory are read as UTF-16LE");

// What a conversion makes of input that is not well-formed: an ill-formed
// UTF-8 subsequence, an unpaired UTF-16 surrogate.
enum class Errors {
    // Each becomes U+FFFD: one for each maximal ill-formed UTF-8 subsequence
    // (a lead byte and the continuation bytes a well-formed sequence could go
    // on with, or one stray byte), one for each unpaired surrogate.
    Replace,
    // The conversion gives nothing (nullopt).
    Reject,
    // From UTF-16: an unpaired surrogate is written as the three bytes its
    // code point would take, which no UTF-8 reader accepts, so that the text
    // is refused where it is checked rather than changed on the way. From
    // UTF-8, as Replace.
    Carry,
};

// ---- checks ----

// True when the bytes are well-formed UTF-8, of any length.
bool isValidUtf8(std::string_view bytes);

// The length of the well-formed character at the front of `bytes`; 0 when
// the bytes there are ill-formed or `bytes` is empty.
std::size_t characterLength(std::string_view bytes);

// ---- cutting ----

// Whether byte `c` continues a UTF-8 character rather than starting one.
constexpr bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where the character holding byte `at` of `utf8` starts: `at` less the
// continuation bytes at and before it, three at most (a character has no
// more), never below 0.
constexpr std::size_t characterStart(std::string_view utf8, std::size_t at) {
    const std::size_t lowest = at > 3 ? at - 3 : 0;
    while (at > lowest && isContinuation(utf8[at])) --at;
    return at;
}

// How much of `utf8` to take when at most `most` bytes may go at once: all of
// it if it fits, else up to the start of the character that byte `most`
// belongs to, so that each piece of well-formed text is well-formed.
constexpr std::size_t pieceLength(std::string_view utf8, std::size_t most) {
    return utf8.size() <= most ? utf8.size() : characterStart(utf8, most);
}

// The length of `utf8` without a character cut short at its end (a lead byte
// whose continuation bytes have not all come yet): what a stream can convert
// now while the rest waits for the next piece.
constexpr std::size_t wholeLength(std::string_view utf8) {
    if (utf8.empty()) return 0;
    const std::size_t start = characterStart(utf8, utf8.size() - 1);
    const auto lead = static_cast<unsigned char>(utf8[start]);
    if (lead < 0xC0) return utf8.size();
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return utf8.size() - start < length ? start : utf8.size();
}

// ---- writers over UTF-16LE bytes ----
// They put their result at `out`, which must have room for the bound each
// states plus utf::kSlack (they copy runs of ASCII in whole blocks), and
// return the number of bytes written. They never reject: Errors::Reject is
// for the whole values below, which check first.

// UTF-8 to UTF-16LE, ill-formed input replaced; room: 2 bytes per byte.
std::size_t utf8ToUtf16le(std::string_view bytes, char* out);
// UTF-16LE to UTF-8 (Errors::Replace or Errors::Carry); room: 3 bytes per unit.
std::size_t utf16leToUtf8(std::string_view data, char* out, Errors errors = Errors::Replace);
// The UTF-8 length of UTF-16LE data, as utf16leToUtf8 would write it.
std::size_t utf16leUtf8Length(std::string_view data);
// Whether UTF-16 data holds a surrogate that is not half of a pair.
bool hasUnpairedSurrogate(std::u16string_view units);

// ---- whole values ----

// UTF-8 as UTF-16 units, in any string type of 16-bit units that can be
// resized (std::u16string, std::wstring on Windows, QString).
template <class Units = std::u16string>
std::optional<Units> utf16FromUtf8(std::string_view utf8, Errors errors = Errors::Replace) {
    static_assert(sizeof(*std::declval<Units&>().data()) == 2, "a string of UTF-16 units");
    if (errors == Errors::Reject && !isValidUtf8(utf8)) return std::nullopt;
    Units units;
    units.resize(static_cast<decltype(units.size())>(utf8.size() + utf::kSlack / 2));
    const std::size_t bytes = utf8ToUtf16le(utf8, reinterpret_cast<char*>(units.data()));
    units.resize(static_cast<decltype(units.size())>(bytes / 2));
    return units;
}

// UTF-16 units as UTF-8.
std::optional<std::string> utf8FromUtf16(std::u16string_view units, Errors errors = Errors::Replace);

} // namespace textconv::unicode
