// The file that conv's --argument-out names, opened for writing: on Linux
// with open(2) (output_file_posix.cpp), on Windows by the path's wide form
// (output_file_win32.cpp), so a Chinese file name is the file the user named.
#pragma once

#include <string>

namespace cli {

// The file at the UTF-8 `path`, created or emptied, open for writing bytes
// as they are; -1 when it cannot be.
int openForWriting(const std::string& path);

} // namespace cli
