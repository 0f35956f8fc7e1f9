// UTF-16LE data held in Bytes: two bytes a unit, low byte first.
#pragma once

#include "textconv/text.h"

#include <string>
#include <string_view>

namespace textconv::utf16le {

// The first size/2 units of the data; an odd last byte is ignored.
inline std::u16string units(const Bytes& data) {
    std::u16string out(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(data.at(2 * i) | (data.at(2 * i + 1) << 8));
    return out;
}

inline Bytes bytes(std::u16string_view units) {
    std::string out(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        out[2 * i] = static_cast<char>(units[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return Bytes(std::move(out));
}

} // namespace textconv::utf16le
