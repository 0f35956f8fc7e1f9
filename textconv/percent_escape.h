// Percent-escaping of bytes: the one loop behind every encoder that writes
// "%" and two upper-case hexadecimal digits for the bytes it does not keep.
#pragma once

#include <array>
#include <cstddef>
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

// Writes byte c at `out`, escaped unless kept; returns the end.
inline char* percentEscapeByte(char* out, unsigned char c, const KeptBytes& kept) {
    if (kept[c]) {
        *out = static_cast<char>(c);
        return out + 1;
    }
    out[0] = '%';
    out[1] = kHexDigits[c >> 4];
    out[2] = kHexDigits[c & 0x0F];
    return out + 3;
}

// Writes the escaped bytes at `out`, which has room for 3 bytes per byte, and
// returns how many it wrote.
inline std::size_t percentEscape(std::string_view bytes, const KeptBytes& kept, char* out) {
    char* o = out;
    for (const char ch : bytes) o = percentEscapeByte(o, static_cast<unsigned char>(ch), kept);
    return static_cast<std::size_t>(o - out);
}

template <class Keep>
std::string percentEscape(std::string_view bytes, Keep keep) {
    const KeptBytes kept = keptBytes(keep);
    std::string out(bytes.size() * 3, '\0');
    out.resize(percentEscape(bytes, kept, out.data()));
    return out;
}

} // namespace textconv
