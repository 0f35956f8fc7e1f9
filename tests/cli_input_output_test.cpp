// zembrolt-cli where its input or output misbehaves: a file cut short by
// another process while it is read.
#include "run_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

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
    PipedRun(const std::vector<std::string>& args, const std::string& stdinPath) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> argv = {ZEMBROLT_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargs;
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, err_.path.c_str(), O_WRONLY | O_TRUNC, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid_, cargs[0], &actions, nullptr, cargs.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~PipedRun() {
        if (out_ >= 0) close(out_);
    }
    // Waits for the first bytes of output: the program is then writing.
    void awaitOutput() {
        char byte;
        ASSERT_EQ(read(out_, &byte, 1), 1);
    }
    // Reads the rest of the output, and waits for the end.
    void finish() {
        char buffer[1 << 16];
        while (read(out_, buffer, sizeof buffer) > 0) {
        }
        waitpid(pid_, &status_, 0);
    }
    int status() const { return status_; }
    std::string err() const { return testsupport::slurp(err_.path); }

private:
    TempFile err_;
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = 0;
};

std::string repeated(const std::string& piece, std::size_t size) {
    std::string s;
    s.reserve(size + piece.size());
    while (s.size() < size) s += piece;
    return s;
}

struct ShrinkCase {
    const char* name;
    std::vector<std::string> args; // the file is standard input unless "FILE" stands in them
    std::string piece;             // repeated into the input
    std::size_t mebibytes;         // of input
    bool waitForOutput;            // cut the file once output flows, else at once
    bool mustFail;                 // the cut always falls inside the reading
};

class CliInputThatShrinks : public testing::TestWithParam<ShrinkCase> {};

// The input is cut to a few bytes while the program reads it: it ends with
// one error line and status 2, or with status 0 when it had read everything
// already; it is never killed by a signal.
TEST_P(CliInputThatShrinks, EndsWithAnErrorLineNeverASignal) {
    const ShrinkCase& c = GetParam();
    const TempFile input;
    input.write(repeated(c.piece, c.mebibytes << 20));
    std::vector<std::string> args = c.args;
    std::replace(args.begin(), args.end(), std::string("FILE"), input.path);
    PipedRun run(args, input.path);
    if (c.waitForOutput) {
        run.awaitOutput();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(truncate(input.path.c_str(), 100), 0);
    run.finish();
    ASSERT_TRUE(WIFEXITED(run.status())) << "ended by signal " << WTERMSIG(run.status());
    const std::string err = run.err();
    if (c.mustFail) {
        EXPECT_EQ(WEXITSTATUS(run.status()), 2) << err;
    }
    if (WEXITSTATUS(run.status()) != 0) {
        EXPECT_EQ(WEXITSTATUS(run.status()), 2);
        EXPECT_NE(err.find("shrank while it was read"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliInputThatShrinks,
    testing::Values(
        // Converted a piece at a time: the rest is read after the output is
        // seen, so the cut always falls inside the run.
        ShrinkCase{"percent_encoder", {"conv", "UrlEncodeUtf8"}, "中文 text line\n", 80, true, true},
        ShrinkCase{"batch", {"web", "--accounts-file", "FILE"}, "店铺名:客服1\nseller_01\n", 8, true, false},
        ShrinkCase{"batch_from_standard_input", {"chat", "--accounts-file", "-"}, "店铺名:客服1\nseller_01\n", 8,
                   true, false},
        // Converted whole: the cut falls wherever the run is.
        ShrinkCase{"utf8_to_utf16", {"conv", "Utf8ToUtf16"}, "中文 text line\n", 80, false, false},
        ShrinkCase{"utf8_to_gbk", {"conv", "Utf8ToGbk"}, "中文 text line\n", 80, false, false},
        ShrinkCase{"base64_grown_in_place", {"conv", "Base64Encode"}, "中文 text line\n", 80, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
