#include "cli/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace cli {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void holdStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Open the wrong way round, so that reading standard input or writing
        // standard output fails as it would on the closed stream, saying so.
        const int standIn = open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        if (standIn >= 0 && standIn != fd) {
            dup2(standIn, fd);
            close(standIn);
        }
    }
}

} // namespace cli
