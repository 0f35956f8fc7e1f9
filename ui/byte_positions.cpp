#include "ui/byte_positions.h"

#include "textconv/codepage.h"

#include <array>

namespace ui {
namespace {

// Bytes each UTF-16 unit takes in code page 936, looked up once for all of
// them: a megabyte snippet is mapped without converting a character at a time.
const std::array<std::uint8_t, 0x10000>& bytesPerUnit() {
    static const auto table = [] {
        std::array<std::uint8_t, 0x10000> t{};
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c < 0xE000) {
                t[c] = 1; // a surrogate pair, or a lone surrogate: one "?"
                continue;
            }
            const char16_t unit = static_cast<char16_t>(c);
            t[c] = static_cast<std::uint8_t>(textconv::codepage::encodeCp936(std::u16string_view(&unit, 1)).size());
        }
        return t;
    }();
    return table;
}

bool isHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool isLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

} // namespace

std::size_t unitIndexForByte(std::u16string_view text, std::int64_t bytes) {
    const auto& length = bytesPerUnit();
    std::size_t i = 0;
    std::int64_t consumed = 0;
    while (i < text.size()) {
        const char16_t u = text[i];
        const std::size_t units = isHigh(u) && i + 1 < text.size() && isLow(text[i + 1]) ? 2 : 1;
        consumed += length[u];
        if (consumed > bytes) break;
        i += units;
    }
    return i;
}

} // namespace ui
