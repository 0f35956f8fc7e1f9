/*
 * Cuts lines off the front of a text as views into it, without copying, and tells why a line
 * cannot be an account.
 */
#include "core/account_lines.h"

#include "textconv/unicode.h"

#include <cstring>

namespace core {

std::string_view nextAccountLine(std::string_view& rest) {
    const void* end = std::memchr(rest.data(), '\n', rest.size());
    const std::size_t length =
        end == nullptr ? rest.size() : static_cast<std::size_t>(static_cast<const char*>(end) - rest.data());
    std::string_view line = rest.substr(0, length);
    rest.remove_prefix(end == nullptr ? length : length + 1);
    // From "a\r\nb" the line is "a" and `rest` becomes "b"; only one CR goes.
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

LineFault accountLineFault(std::string_view line) {
    if (line.empty()) return LineFault::Empty;
    // A zero byte is valid UTF-8, so it needs its own test.
    if (std::memchr(line.data(), 0, line.size()) != nullptr) return LineFault::ZeroByte;
    if (!textconv::unicode::isValidUtf8(line)) return LineFault::NotUtf8;
    return LineFault::None;
}

} // namespace core
