// Percent-escaping of bytes: the one loop behind every encoder that writes
// "%" and two upper-case hexadecimal digits for the bytes it does not keep.
#pragma once

#include <string>
#include <string_view>

namespace textconv {

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// `keep(c)` says whether byte c stands as it is.
template <class Keep>
std::string percentEscape(std::string_view bytes, Keep keep) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHexDigits[c >> 4]);
            out.push_back(kHexDigits[c & 0x0F]);
        }
    }
    return out;
}

} // namespace textconv
