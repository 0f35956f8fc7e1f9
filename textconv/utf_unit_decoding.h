// UTF-16 and UTF-32 bytes in either byte order read as UTF-16 code units,
// for the platforms whose own decoders do not read them as ICU does: an
// unpaired surrogate, a value that is no character and a short last group
// read as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace textconv::codepage {

std::u16string decodeUtf16(std::string_view bytes, bool bigEndian);
std::u16string decodeUtf32(std::string_view bytes, bool bigEndian);

} // namespace textconv::codepage
