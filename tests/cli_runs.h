// Running zembrolt-cli from a test with more control than runProcess gives:
// standard output a pipe the test reads at its own pace, and files in /tmp.
#pragma once

#include "run_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>


#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace clitest {

// A file in /tmp, removed with the object.
struct TempFile {
    TempFile() {
        char name[] = "/tmp/zembrolt-cli-io-XXXXXX";
        close(mkstemp(name));
        path = name;
    }
    ~TempFile() { std::remove(path.c_str()); }
    void write(const std::string& bytes) const {
        const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
        for (std::size_t done = 0; done < bytes.size();)
            done += static_cast<std::size_t>(::write(fd, bytes.data() + done, bytes.size() - done));
        close(fd);
    }
    std::string path;
};

// A run of zembrolt-cli whose standard output is a pipe this test reads.
class PipedRun {
public:
    // Standard error goes to descriptor `errFd`, or to a file err() reads;
    // standard input is the file at `stdinPath`, or, where that is empty,
    // a pipe the test holds (inputPipe()).
    PipedRun(const std::vector<std::string>& args, const std::string& stdinPath, int errFd = -1) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> argv = {ZEMBROLT_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargs;
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int in[2] = {-1, -1};
        if (stdinPath.empty()) {
            if (pipe(in) != 0) throw std::runtime_error("pipe");
            posix_spawn_file_actions_adddup2(&actions, in[0], 0);
            posix_spawn_file_actions_addclose(&actions, in[1]);
        } else {
            posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
        }
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        if (errFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, errFd, 2);
        } else {
            posix_spawn_file_actions_addopen(&actions, 2, err_.path.c_str(), O_WRONLY | O_TRUNC, 0);
        }
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid_, cargs[0], &actions, nullptr, cargs.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        if (in[0] >= 0) close(in[0]);
        in_ = in[1];
    }
    ~PipedRun() {
        if (out_ >= 0) close(out_);
        if (in_ >= 0) close(in_);
    }
    pid_t pid() const { return pid_; }
    // The writing end of standard input, where that is a pipe; closeInput()
    // ends the input.
    int inputPipe() const { return in_; }
    void closeInput() {
        close(in_);
        in_ = -1;
    }
    // Waits for the first byte of output: the program is then writing.
    void awaitOutput() {
        char byte;
        ASSERT_EQ(read(out_, &byte, 1), 1);
        out += byte;
    }
    // Reads the rest of the output, and waits for the end.
    void finish() {
        char buffer[1 << 16];
        ssize_t n;
        while ((n = read(out_, buffer, sizeof buffer)) > 0) out += std::string_view(buffer, static_cast<std::size_t>(n));
        waitpid(pid_, &status_, 0);
    }
    // Stops reading, as `head` does once it has its lines, and waits for the end.
    void closeEarly() {
        close(out_);
        out_ = -1;
        waitpid(pid_, &status_, 0);
    }
    std::string out; // what awaitOutput() and finish() read
    int status() const { return status_; }
    std::string err() const { return testsupport::slurp(err_.path); }

private:
    TempFile err_;
    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    int status_ = 0;
};

inline std::string repeated(const std::string& piece, std::size_t size) {
    std::string s;
    s.reserve(size + piece.size());
    while (s.size() < size) s += piece;
    return s;
}

} // namespace clitest
