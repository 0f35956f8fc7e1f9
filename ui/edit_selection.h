// The selection an edit box keeps: a start S and a count C in UTF-8 bytes,
// the way the box's text counts its length, changed only through
// SetSelectionStart and SetSelectedCount; and the range of the box's UTF-16
// text they select. Every front end keeps its boxes' text as UTF-16 (the
// page's boxes too), so the arithmetic is done once, here, on that text, and
// ui::MainWindowBase applies it for all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

struct UnitRange {
    std::size_t from = 0, to = 0; // [from, to): the caret goes to `to`
};

class EditSelection {
public:
    // v = -1: S = the text's length and C = 0; other negative v: S = 0;
    // otherwise S = v.
    void setStart(std::int32_t v, std::u16string_view text);
    // v = -1: S = 0 and C = the text's length; other negative v: C = 0;
    // otherwise C = v.
    void setCount(std::int32_t v, std::u16string_view text);

    std::int32_t start() const { return start_; }
    std::int32_t count() const { return count_; }
    // The units from S up to S + C, cut at the end of the text: a position
    // inside a character falls back to the character's start.
    UnitRange units(std::u16string_view text) const;

private:
    std::int32_t start_ = 0;
    std::int32_t count_ = 0;
};

// The length of UTF-16 text in UTF-8 bytes; an unpaired surrogate counts as
// the replacement character it becomes.
std::int64_t utf8Length(std::u16string_view text);

} // namespace ui
