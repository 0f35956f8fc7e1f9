// `zembrolt-cli conv`: runs one converter operation, chosen by its name in
// the method table, on standard input and an optional argument.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Reads the operand from file descriptor `in` (a regular file is mapped, not
// copied) and writes the result to `out` as it is, with no formatting layer.
int runConv(const std::vector<std::string>& args, int in, int out);

} // namespace cli
