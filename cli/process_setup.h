// What the command line asks of the system before it runs a command: its
// arguments as UTF-8, and standard streams that carry bytes unchanged. On
// Linux (process_setup_posix.cpp) both are so already; on Windows
// (process_setup_win32.cpp) the arguments come from the wide command line, the
// streams are put in binary mode, and a console shows text through its wide
// API.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Standard input, output and error carry bytes as they are (no line end
// translation, no end-of-file character); text written through std::cout
// and std::cerr to a console shows as the UTF-8 it is.
void setUpStandardStreams();

} // namespace cli
