// What the page checks and changes in a text before an operation gets it:
// the characters code page 936 lacks (each would become "?"), the bytes that
// are not UTF-8, and the text carried from the encoding it was typed or read
// in to the one the operation reads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace webui {

enum class Encoding { Cp936, Utf8, Utf16le };

std::optional<Encoding> encodingNamed(std::string_view name); // "gbk", "utf-8", "utf-16le"

// The faults of UTF-8 text on its way to code page 936, as JSON for the
// page: {"lacking":[{"text","line","column"}...],"lackingCount",
// "invalid":[{"byte","line"}...],"invalidCount"}; at most `listed` of each
// are listed, all are counted. Lines and columns count from 1, columns in
// characters; bytes count from 1. `toCp936` false checks the UTF-8 alone.
std::string utf8FaultsJson(std::string_view utf8, bool toCp936, std::size_t listed);

// The text in another encoding; a leading byte order mark of `from` is
// dropped. Characters code page 936 lacks become "?", malformed input U+FFFD.
std::string transcode(Encoding from, Encoding to, std::string_view text);

} // namespace webui
