// The two fixed tables behind the character and key-name operations, as data
// in table order. The lookups walk them from the first row; since codes and
// texts are unique in each table, the order never changes an answer.
#pragma once

#include "textconv/text.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace textconv::tables {

// The printable ASCII characters, space (32) to "~" (126): one row per
// character, whose code is the character's own byte.
inline constexpr std::string_view kPrintableAscii =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

struct KeyName {
    Text name; // code page 936, as shown to the user
    std::int32_t code; // Windows virtual-key code
};

// The 87 key names with their virtual-key codes, in table order.
std::span<const KeyName> keyNames();

} // namespace textconv::tables
