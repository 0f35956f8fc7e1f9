// Reading what the command line is told to read (an accounts file, a hover
// text file, standard input): whole, in one way, with one error for every
// failure.
#pragma once

#include <istream>
#include <string>

namespace cli {

// Everything left in `in`; a UsageError "cannot read SOURCE" when reading
// fails, as it does for a folder, which opens like a file.
std::string readWhole(std::istream& in, const std::string& source);

// The whole file at `path`; a UsageError naming it when it cannot be read.
std::string readWholeFile(const std::string& path);

} // namespace cli
