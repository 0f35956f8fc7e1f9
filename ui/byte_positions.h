// Byte positions of an edit box's code page 936 text, mapped onto the UTF-16
// text a toolkit holds: the selection is given in bytes (a Chinese character
// counts two), the toolkit selects by UTF-16 units. No toolkit here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

// Index in `text` of the character boundary at or before byte `bytes` of the
// text's code page 936 form, counted character by character; a position past
// the end gives the end. A character outside code page 936 counts one byte
// (its "?"), a surrogate pair too.
std::size_t unitIndexForByte(std::u16string_view text, std::int64_t bytes);

} // namespace ui
