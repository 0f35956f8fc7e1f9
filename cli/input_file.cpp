#include "cli/input_file.h"

#include "cli/cli_error.h"

#include <filesystem>
#include <fstream>

namespace cli {

std::string readWhole(std::istream& in, const std::string& source) {
    // read() turns a failing read into badbit; iterating the buffer directly
    // would throw.
    std::string data;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw UsageError("cannot read " + source);
    return data;
}

std::string readWholeFile(const std::string& path) {
    // The path is UTF-8; Windows opens it by its wide form, whatever the
    // system's code page.
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    if (!in) throw UsageError("cannot read " + printable(path));
    return readWhole(in, printable(path));
}

} // namespace cli
