/*
 * Opens an output file with one open(2) call; the umask trims 0666.
 */
#include "cli/output_file.h"

#include <fcntl.h>

namespace cli {

int openForWriting(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }

} // namespace cli
