#include "ui/edit_selection.h"

#include "ui/byte_positions.h"

namespace ui {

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
    const std::int64_t end = static_cast<std::int64_t>(start_) + count_;
    return {unitIndexForByte(text, start_), unitIndexForByte(text, end)};
}

} // namespace ui
