// The lines of a file of accounts, one UTF-8 account a line, as the command
// line's batch and the page's read them: lines end with LF or CR LF, the
// last may lack its end, and a UTF-8 byte order mark before the first is
// dropped.
#pragma once

#include <string_view>

namespace core {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The line at the start of `rest`, without its end; `rest` moves past it.
std::string_view nextAccountLine(std::string_view& rest);

// What makes a line no account.
enum class LineFault { None, Empty, ZeroByte, NotUtf8 };

LineFault accountLineFault(std::string_view line);

} // namespace core
