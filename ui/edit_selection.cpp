#include "ui/edit_selection.h"

#include "textconv/cp936_tables.h"

namespace ui {
namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Bytes the character starting at text[i] takes in code page 936, and its
// units. A character outside the code page's plane is one "?".
struct Character {
    int bytes;
    int units;
};

Character characterAt(std::u16string_view text, std::size_t i) {
    const char16_t u = text[i];
    if (u < 0x80) return {1, 1};
    if (isHigh(u) && i + 1 < text.size() && isLow(text[i + 1])) return {1, 2};
    const auto& table = textconv::codepage::cp936Encoding();
    const std::uint16_t entry = table.entry(u);
    if (table.twoBytes(entry)) return {2, 1};
    if (table.oneByte(entry)) return {1, 1};
    return {table.bytes(u) > 0xFF ? 2 : 1, 1};
}

} // namespace

std::size_t unitForByte(std::u16string_view text, std::int64_t bytes) {
    std::size_t i = 0;
    std::int64_t consumed = 0;
    while (i < text.size()) {
        const Character c = characterAt(text, i);
        if (consumed + c.bytes > bytes) break;
        consumed += c.bytes;
        i += static_cast<std::size_t>(c.units);
    }
    return i;
}

void EditSelection::setStart(std::int32_t v, const std::function<std::int64_t()>& textLength) {
    if (v == -1) {
        start_ = static_cast<std::int32_t>(textLength());
        count_ = 0;
    } else {
        start_ = v < 0 ? 0 : v;
    }
}

void EditSelection::setCount(std::int32_t v, const std::function<std::int64_t()>& textLength) {
    if (v == -1) {
        start_ = 0;
        count_ = static_cast<std::int32_t>(textLength());
    } else {
        count_ = v < 0 ? 0 : v;
    }
}

UnitRange EditSelection::units(std::u16string_view text) const {
    // One walk finds both ends; the end is never before the start.
    const std::int64_t end = static_cast<std::int64_t>(start_) + count_;
    UnitRange range;
    bool startFound = false;
    std::int64_t consumed = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const Character c = characterAt(text, i);
        if (!startFound && consumed + c.bytes > start_) {
            range.from = i;
            startFound = true;
        }
        if (consumed + c.bytes > end) break;
        consumed += c.bytes;
        i += static_cast<std::size_t>(c.units);
    }
    if (!startFound) range.from = i;
    range.to = i;
    return range;
}

} // namespace ui
