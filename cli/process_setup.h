// The command line's arguments as UTF-8: on Linux (process_setup_posix.cpp)
// argv is so already; on Windows (process_setup_win32.cpp) they come from the
// wide command line, since argv went through the ANSI code page (1252 on a
// Western system), which has no Chinese.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Gives a standard stream the program was started without a stand-in that
// fails every use, before any file is opened: a file opened later would
// otherwise take its number and be read or written as that stream.
void holdStandardStreams();

} // namespace cli
