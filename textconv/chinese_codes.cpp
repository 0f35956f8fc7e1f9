// Area-position codes and internal codes of Chinese characters.
#include "textconv/text_converter.h"

#include <cstdio>

namespace textconv {

Text TextConverter::AreaPositionCode(const Text& text) const {
    // A GB2312 character is stored as 0xA0 + area, 0xA0 + position, so both
    // numbers are read straight off its two bytes.
    if (text.size() != 2) return {};
    const int area = text.at(0) - 0xA0;
    const int position = text.at(1) - 0xA0;
    if (area < 1 || area > 87 || position < 1 || position > 94) return {};
    char digits[5];
    std::snprintf(digits, sizeof digits, "%02d%02d", area, position);
    return Text(digits);
}

Text TextConverter::InternalCodeHex(const Text& text) const {
    // Byte codes are signed, so 256 turns a high byte back into itself while
    // a byte below 0x80 gets three digits ("A" gives 141).
    const auto code = [](unsigned char b) { return static_cast<int>(static_cast<signed char>(b)); };
    const int first = text.empty() ? 0 : code(text.at(0));
    const int last = text.empty() ? 0 : code(text.at(text.size() - 1));
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X%X", first + 256, last + 256);
    return Text(hex);
}

} // namespace textconv
