#include "ui/edit_selection.h"

#include "textconv/unicode.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <limits>

namespace ui {
namespace {

bool isLead(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool isTrail(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

// The UTF-8 bytes and UTF-16 units of the character at `i`.
struct Character {
    int bytes;
    std::size_t units;
};
Character characterAt(std::u16string_view text, std::size_t i) {
    const char16_t u = text[i];
    if (u < 0x80) return {1, 1};
    if (u < 0x800) return {2, 1};
    if (isLead(u) && i + 1 < text.size() && isTrail(text[i + 1])) return {4, 2};
    return {3, 1};
}

// The clamp of a length into the 32-bit positions the operations take.
std::int32_t position(std::int64_t v) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::int64_t utf8Length(std::u16string_view text) {
    // Every processor the programs run on keeps its 16-bit units little-endian.
    static_assert(std::endian::native == std::endian::little);
    return static_cast<std::int64_t>(textconv::unicode::utf16leUtf8Length(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t))));
}

void EditSelection::setStart(std::int32_t v, std::u16string_view text) {
    if (v == -1) {
        start_ = position(utf8Length(text));
        count_ = 0;
    } else {
        start_ = v < 0 ? 0 : v;
    }
}

void EditSelection::setCount(std::int32_t v, std::u16string_view text) {
    if (v == -1) {
        start_ = 0;
        count_ = position(utf8Length(text));
    } else {
        count_ = v < 0 ? 0 : v;
    }
}

UnitRange EditSelection::units(std::u16string_view text) const {
    const std::int64_t end = static_cast<std::int64_t>(start_) + count_;
    UnitRange range;
    bool fromFound = false;
    std::int64_t bytes = 0;
    std::size_t i = 0;
    // One walk finds both ends: the last character boundary at or before each.
    for (; i < text.size(); ) {
        const Character c = characterAt(text, i);
        if (!fromFound && bytes + c.bytes > start_) {
            range.from = i;
            fromFound = true;
        }
        if (bytes + c.bytes > end) break;
        bytes += c.bytes;
        i += c.units;
    }
    range.to = i;
    if (!fromFound) range.from = i;
    range.from = std::min(range.from, range.to);
    return range;
}

} // namespace ui
