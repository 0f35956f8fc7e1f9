// Decoding bytes in a character set named by the user: the platform's own
// converters. On Linux, ICU's (charset_decoder_icu.cpp); on Windows,
// MultiByteToWideChar with the code page Windows gives the name
// (charset_decoder_win32.cpp). The code page layer reads code page 936 and
// UTF-8 with its own loops and asks this one only for other names.
#pragma once

#include "textconv/charset_names.h"

#include <optional>
#include <string>
#include <string_view>

namespace textconv::codepage {

struct NamedCharset {
    // Code page 936 or UTF-8 when the name stands for one of them after all
    // (units is then empty: the caller reads the bytes with its own loops).
    BuiltInCharset builtIn = BuiltInCharset::None;
    // Otherwise the bytes as UTF-16 code units, undecodable bytes as U+FFFD.
    std::u16string units;
};

// nullopt when the name names no character set this platform decodes.
std::optional<NamedCharset> decodeNamedCharset(std::string_view bytes, std::string_view charsetName);

} // namespace textconv::codepage
