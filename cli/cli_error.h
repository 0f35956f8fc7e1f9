// A usage error: one line on standard error, exit status 2.
#pragma once

#include <stdexcept>
#include <string>

namespace cli {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kUsageExit = 2;

} // namespace cli
