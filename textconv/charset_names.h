// Character set names as ICU matches them, and the two sets this layer reads
// with its own loops (code page 936 and UTF-8) told apart without loading ICU.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textconv::codepage {

// A name as ICU compares names: letters in lower case, every character but
// letters and digits dropped, and the zeros that start a number of two or
// more digits dropped ("ISO_8859-01" and "iso88591" are one name).
std::string looseCharsetName(std::string_view name);

// ICU's bound on a converter's name (UCNV_MAX_CONVERTER_NAME_LENGTH), which
// every platform keeps so that both accept the same names.
inline constexpr std::size_t kMaxCharsetNameLength = 60;

// Letters, digits and "-_.:" only, and shorter than ICU's longest name: keeps
// ICU's converter options (",swaplfnl", ",locale=") and anything path-like
// out of a name that comes from the user.
bool isPlainCharsetName(std::string_view name);

// The ICU converter a Windows name of kWindowsCharsetNames stands for, else
// empty.
std::string_view windowsCharsetIcuName(std::string_view name);

enum class BuiltInCharset { None, Cp936, Utf8 };

// Which of the two sets openCharset() would open for `name`, told by the
// Windows names and by ICU's aliases of "windows-936-2000" and "UTF-8" (read
// from ICU at build time); None for every other name, which ICU itself then
// resolves (it also reads some spellings no alias holds, such as "x-UTF-8").
BuiltInCharset builtInCharset(std::string_view name);

} // namespace textconv::codepage
