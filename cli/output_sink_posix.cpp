// The output sink on POSIX systems.
#include "cli/output_sink.h"

#include "cli/cli_error.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace cli {

void prepareOutput() {
    // A write to a pipe whose reader has gone then fails with EPIPE, which
    // ends the program quietly, instead of killing it with the signal (or,
    // where a parent ignored the signal, ending it with an error message).
    signal(SIGPIPE, SIG_IGN);
    // A write past the file size limit (ulimit -f) then fails with EFBIG,
    // which is said like any other failed write, instead of the signal
    // killing the program without a word.
    signal(SIGXFSZ, SIG_IGN);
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

namespace {

// The folder part of `path`, for a file made beside it.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

OutputFile::OutputFile(const std::string& path) : path_(path), shown_(printable(path)) {
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw UsageError("cannot write " + shown_);
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe holds nothing to keep.
        fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw UsageError("cannot write " + shown_);
        return;
    }
    if (exists) {
        // The file a link names is the one replaced; the link stays.
        if (char* real = realpath(path.c_str(), nullptr)) {
            path_ = real;
            std::free(real);
        }
        // Replacing takes a file the user may write, not just a folder.
        fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw UsageError("cannot write " + shown_);
    }
    std::string pattern = folderOf(path_) + "/." + nameOf(path_) + ".XXXXXX";
    newFd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (newFd_ >= 0) {
        newPath_ = pattern;
        (void)fchmod(newFd_, exists ? st.st_mode & 07777 : 0666 & ~currentUmask());
        if (exists) (void)!fchown(newFd_, st.st_uid, st.st_gid); // kept where the user may
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
        return;
    }
    // A folder that takes no new file: the file itself is rewritten at the end.
    inPlace_ = true;
    if (!exists) {
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) throw UsageError("cannot write " + shown_);
        created_ = true;
    }
}

OutputFile::~OutputFile() {
    if (newFd_ >= 0) ::close(newFd_);
    if (!newPath_.empty()) unlink(newPath_.c_str());
    if (fd_ >= 0) ::close(fd_);
    if (created_) unlink(path_.c_str());
}

void OutputFile::replace(std::string_view bytes) {
    const std::string cannot = "cannot write " + shown_;
    if (newFd_ >= 0) {
        writeAll(newFd_, bytes, shown_);
        if (::close(std::exchange(newFd_, -1)) != 0) throw UsageError(cannot);
        if (rename(newPath_.c_str(), path_.c_str()) != 0) throw UsageError(cannot);
        newPath_.clear();
        return;
    }
    std::string copy;
    if (inPlace_) {
        // Emptying the file would take the bytes mapped from it along.
        struct stat file, input;
        if (fstat(fd_, &file) == 0 && fstat(STDIN_FILENO, &input) == 0 && file.st_dev == input.st_dev &&
            file.st_ino == input.st_ino) {
            copy.assign(bytes);
            bytes = copy;
        }
        if (ftruncate(fd_, 0) != 0) throw UsageError(cannot);
    }
    writeAll(fd_, bytes, shown_);
    created_ = false;
    if (::close(std::exchange(fd_, -1)) != 0) throw UsageError(cannot);
}

bool progressLineWanted() {
    if (isatty(STDERR_FILENO) != 1) return false;
    if (isatty(STDOUT_FILENO) != 1) return true;
    struct stat out, err;
    return fstat(STDOUT_FILENO, &out) == 0 && fstat(STDERR_FILENO, &err) == 0 && out.st_rdev != err.st_rdev;
}

void writeStandardError(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(STDERR_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace cli
