// The converter as the page calls it: one operation, named as in the method
// table, on the bytes of a text or a file, with the argument the page's
// field gives. The result is the operation's own bytes (an integer in
// decimal), or a message the page shows instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace webui {

struct Conversion {
    bool ok = false;
    std::string bytes;   // the result, as the command line writes it
    std::string message; // why there is none
};

Conversion convert(std::string_view operation, std::string_view input, std::optional<std::string_view> argument);

// Why a text operand converted a piece at a time is refused as a whole (a
// zero byte with more after it); empty when it is not.
std::string wholeTextRefusal(std::string_view operation, std::string_view input);

// The operations as JSON for the page: per operation its name, whether it
// takes an argument, and whether its text may be cut into pieces.
std::string operationsJson();

} // namespace webui
