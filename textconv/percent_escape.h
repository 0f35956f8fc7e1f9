// Percent-escaping of bytes: the one loop behind every encoder that writes
// "%" and two upper-case hexadecimal digits for the bytes it does not keep.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace textconv {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// For each byte value, whether it stands as it is.
using KeptBytes = std::array<bool, 256>;

// `keep(c)` says whether byte c stands as it is.
template <class Keep>
constexpr KeptBytes keptBytes(Keep keep) {
    KeptBytes kept{};
    for (int c = 0; c < 256; ++c) kept[static_cast<std::size_t>(c)] = keep(static_cast<unsigned char>(c));
    return kept;
}

// "%" and the two digits of each byte value, as the first three bytes of a
// word in memory order: one store writes an escape (the fourth byte is zero,
// and whatever follows overwrites it).
inline constexpr std::array<std::uint32_t, 256> kEscapeWords = [] {
    std::array<std::uint32_t, 256> words{};
    for (std::uint32_t c = 0; c < 256; ++c) {
        const std::uint32_t b[3] = {'%', static_cast<unsigned char>(kHexDigits[c >> 4]),
                                    static_cast<unsigned char>(kHexDigits[c & 15])};
        words[c] = std::endian::native == std::endian::little ? b[0] | b[1] << 8 | b[2] << 16
                                                              : b[0] << 24 | b[1] << 16 | b[2] << 8;
    }
    return words;
}();

// Writes the escape of c at `out`, which has a byte of room past it; returns the end.
inline char* putEscape(char* out, unsigned char c) {
    std::memcpy(out, &kEscapeWords[c], 4);
    return out + 3;
}

// Writes byte c at `out`, escaped unless kept, and returns the end; `out` has
// a byte of room past the escape. No branch: text that mixes kept and escaped
// bytes (a space every few letters) takes no turns the processor guesses wrong.
inline char* percentEscapeByte(char* out, unsigned char c, const KeptBytes& kept) {
    const bool keep = kept[c];
    putEscape(out, c);
    if (keep) *out = static_cast<char>(c);
    return out + (keep ? 1 : 3);
}

// Writes the escaped bytes at `out`, which has room for 3 bytes per byte and
// one more, and returns how many it wrote.
inline std::size_t percentEscape(std::string_view bytes, const KeptBytes& kept, char* out) {
    char* o = out;
    for (const char ch : bytes) o = percentEscapeByte(o, static_cast<unsigned char>(ch), kept);
    return static_cast<std::size_t>(o - out);
}

template <class Keep>
std::string percentEscape(std::string_view bytes, Keep keep) {
    const KeptBytes kept = keptBytes(keep);
    std::string out(bytes.size() * 3 + 1, '\0');
    out.resize(percentEscape(bytes, kept, out.data()));
    return out;
}

} // namespace textconv
