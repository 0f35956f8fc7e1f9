#include "cli/cli_error.h"

#include "textconv/codepage.h"

#include <cstdio>

namespace cli {

std::string printable(std::string_view input) {
    std::string out;
    std::size_t i = 0;
    while (i < input.size()) {
        const auto c = static_cast<unsigned char>(input[i]);
        // Length of a well-formed UTF-8 sequence starting here, or 0.
        std::size_t length = 0;
        if (c >= 0x20 && c < 0x7F) {
            length = 1;
        } else if (c >= 0xC2 && c <= 0xF4) {
            const std::size_t want = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (i + want <= input.size() && textconv::codepage::isValidUtf8(input.substr(i, want))) length = want;
        }
        if (length > 0) {
            out.append(input.substr(i, length));
            i += length;
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
            ++i;
        }
    }
    return out;
}

} // namespace cli
