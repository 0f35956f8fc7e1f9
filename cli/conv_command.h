// `zembrolt-cli conv`: runs one converter operation, chosen by its name in
// the method table, on standard input and an optional argument.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

int runConv(const std::vector<std::string>& args, std::istream& in, std::ostream& out);

} // namespace cli
