// Input quoted in a warning or an error line. What the user gave may be
// megabytes long or not text at all; the line that rejects it stays one short
// line of valid UTF-8 on the terminal and in the window alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Characters a quote keeps at most; longer input keeps its head and its tail
// (a file name stays readable at the end of a long path) around "…".
inline constexpr std::size_t kQuotedCharacters = 48;

// `input` as it may appear in a message line: control characters and bytes
// that are not well-formed UTF-8 written as \xNN (one character each), cut to
// `limit` characters with an ellipsis in the middle.
std::string quoted(std::string_view input, std::size_t limit = kQuotedCharacters);

} // namespace core
