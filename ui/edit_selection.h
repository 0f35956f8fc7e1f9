// The selection an edit box keeps: a start S and a count C in code page 936
// bytes, changed only through SetSelectionStart and SetSelectedCount, and
// the range of the box's UTF-16 text they select. Both front ends keep their
// boxes' text as UTF-16, so the arithmetic is done once, here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace ui {

// Index of the first UTF-16 unit of the character boundary at or before byte
// `bytes` of the text's code page 936 form; a position past the end gives the
// end.
std::size_t unitForByte(std::u16string_view text, std::int64_t bytes);

struct UnitRange {
    std::size_t from = 0, to = 0; // [from, to): the caret goes to `to`
};

class EditSelection {
public:
    // v = -1: S = the text's length in bytes and C = 0; other negative v:
    // S = 0; otherwise S = v. The length is asked for only when needed.
    void setStart(std::int32_t v, const std::function<std::int64_t()>& textLength);
    // v = -1: S = 0 and C = the text's length; other negative v: C = 0;
    // otherwise C = v.
    void setCount(std::int32_t v, const std::function<std::int64_t()>& textLength);

    std::int32_t start() const { return start_; }
    std::int32_t count() const { return count_; }
    // The units from S up to S + C, cut at the end of the text.
    UnitRange units(std::u16string_view text) const;

private:
    std::int32_t start_ = 0;
    std::int32_t count_ = 0;
};

} // namespace ui
