// The output sink on POSIX systems.
#include "cli/output_sink.h"

#include "cli/cli_error.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace cli {

void prepareOutput() {
    // A write to a pipe whose reader has gone then fails with EPIPE, which
    // ends the program quietly, instead of killing it with the signal (or,
    // where a parent ignored the signal, ending it with an error message).
    signal(SIGPIPE, SIG_IGN);
}

void writeAll(int fd, std::string_view bytes, const std::string& what) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) throw OutputClosed{};
        // The kernel reads a mapped input that another process cut short
        // as a bad address, where the program itself would get SIGBUS.
        if (n < 0 && errno == EFAULT) throw UsageError("the input shrank while it was read");
        if (n <= 0) throw UsageError("cannot write " + what);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

OutputFile::OutputFile(const std::string& path)
    : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)), shown_(printable(path)) {
    if (fd_ < 0) throw UsageError("cannot write " + shown_);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::write(std::string_view bytes) { writeAll(fd_, bytes, shown_); }

void OutputFile::close() {
    if (::close(std::exchange(fd_, -1)) != 0) throw UsageError("cannot write " + shown_);
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void writeStandardError(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDERR_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace cli
