// A usage error: one line on standard error, exit status 2.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kUsageExit = 2;

// User input as it may appear in an error line: core::quoted, so the message
// stays one short line of valid UTF-8 however long or broken the input.
std::string printable(std::string_view input);

} // namespace cli
