// zembrolt-cli where its input or output misbehaves: a file cut short by
// another process while it is read, endless and huge sources, memory that
// runs out, a reader that goes away; and the progress line of a long batch.
#include "cli_runs.h"
#include "run_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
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

using clitest::PipedRun;
using clitest::TempFile;
using clitest::repeated;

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
// one error line and status 2, or with status 0 when it had finished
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
        // Caught as it is read, or by the check once the conversion is done.
        EXPECT_TRUE(err.find("shrank while it was read") != std::string::npos ||
                    err.find("changed while it was read") != std::string::npos)
            << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliInputThatShrinks,
    testing::Values(
        // Converted a piece at a time: the rest is read after the output is
        // seen, so the cut always falls inside the run.
        ShrinkCase{"percent_encoder", {"conv", "UrlEncodeUtf8"}, "中文 text line\n", 80, true, true},
        // Checked whole, then read again as the snippets are written.
        ShrinkCase{"batch", {"web", "--accounts-file", "FILE"}, "店铺名:客服1\nseller_01\n", 8, true, true},
        ShrinkCase{"batch_from_standard_input", {"chat", "--accounts-file", "-"}, "店铺名:客服1\nseller_01\n", 8,
                   true, true},
        // Converted whole: the cut falls wherever the run is.
        ShrinkCase{"utf8_to_utf16", {"conv", "Utf8ToUtf16"}, "中文 text line\n", 80, false, false},
        ShrinkCase{"utf8_to_gbk", {"conv", "Utf8ToGbk"}, "中文 text line\n", 80, false, false},
        ShrinkCase{"base64_grown_in_place", {"conv", "Base64Encode"}, "中文 text line\n", 80, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

testsupport::ProcessResult cli(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), ZEMBROLT_CLI);
    return testsupport::runProcess(args, input);
}

void expectOneErrorLine(const testsupport::ProcessResult& r, const std::string& message) {
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Endless and huge sources for every file option: each ends the program with
// one line and status 2, having read no more than its bound.
TEST(CliFileOptions, EndlessOrHugeSourcesAreRefused) {
    TempFile overBound, hugeLine;
    overBound.write(std::string((std::size_t{4} << 20) + 1, 'a'));
    // A line of 100 MB is checked whole like any other.
    std::string line(std::size_t{100} << 20, 'a');
    line.back() = '\xFF';
    hugeLine.write("ok\n" + line + "\n");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"web", "--account", "a", "--hover-file", "/dev/zero"}, "/dev/zero is larger than 4 MiB"},
        {{"web", "--account", "a", "--hover-file", "/dev/urandom"}, "/dev/urandom is larger than 4 MiB"},
        {{"web", "--account", "a", "--hover-file", overBound.path}, "is larger than 4 MiB"},
        {{"chat", "--accounts-file", "/dev/zero"}, "/dev/zero line 1 holds a zero byte"},
        {{"chat", "--accounts-file", "/dev/urandom"}, "/dev/urandom line "},
        {{"forum", "--accounts-file", hugeLine.path}, "line 2 is not valid UTF-8"},
    };
    for (const auto& c : cases) expectOneErrorLine(cli(c.args), c.message);
}

TEST(CliFileOptions, AHoverTextAtTheBoundIsTaken) {
    TempFile atBound;
    atBound.write(std::string(std::size_t{4} << 20, 'a'));
    const auto r = cli({"web", "--account", "a", "--hover-file", atBound.path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string(std::size_t{4} << 20, 'a')), std::string::npos);
}

// Memory that runs out is one line and status 2, never an abort. The address
// space is limited for the program alone, below what its input needs.
TEST(CliOutOfMemory, OneLineAndStatusTwo) {
#ifdef ZEMBROLT_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit leaves";
#endif
    const std::string cliPath = ZEMBROLT_CLI;
    for (const std::string command : {"conv Base64Encode", "chat --accounts-file -"}) {
        const auto r = testsupport::runProcess(
            {"/bin/sh", "-c",
             "head -c 400000000 /dev/zero | tr '\\0' a | (ulimit -v 250000; exec " + cliPath + " " + command + ")"});
        expectOneErrorLine(r, "zembrolt-cli: out of memory");
    }
}

// A reader that goes away (head) ends the program quietly, with status 0.
TEST(CliOutput, AClosedPipeEndsQuietly) {
    const TempFile input;
    input.write(repeated("店铺名:客服1\nseller_01\n", std::size_t{8} << 20));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"web", "--accounts-file", "-"}, std::vector<std::string>{"conv", "UrlEncodeUtf8"}}) {
        PipedRun run(args, input.path);
        run.awaitOutput();
        run.closeEarly();
        ASSERT_TRUE(WIFEXITED(run.status())) << args[0] << " ended by signal " << WTERMSIG(run.status());
        EXPECT_EQ(WEXITSTATUS(run.status()), 0) << args[0];
        EXPECT_EQ(run.err(), "") << args[0];
    }
}

// A batch that takes more than a second shows its progress on a terminal,
// and only there; the output is the same either way.
TEST(CliBatchProgress, ShownOnATerminalOnly) {
    const TempFile input;
    input.write(repeated("店铺名:客服1\nseller_01\n", std::size_t{4} << 20));
    const std::vector<std::string> args = {"forum", "--accounts-file", input.path};
    const auto quiet = cli(args);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");

    int terminal, side;
    ASSERT_EQ(openpty(&terminal, &side, nullptr, nullptr, nullptr), 0);
    PipedRun onTerminal(args, input.path, side);
    PipedRun onFile(args, input.path);
    close(side);
    // Both are held up past a second by a reader that waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    onTerminal.finish();
    onFile.finish();
    std::string shown;
    char buffer[4096];
    ssize_t n;
    while ((n = read(terminal, buffer, sizeof buffer)) > 0) shown.append(buffer, static_cast<std::size_t>(n));
    close(terminal);

    EXPECT_EQ(onTerminal.status(), 0);
    EXPECT_EQ(onTerminal.out, quiet.out);
    EXPECT_NE(shown.find("zembrolt-cli: wrote "), std::string::npos) << shown;
    EXPECT_NE(shown.find(" lines, "), std::string::npos) << shown;
    EXPECT_TRUE(shown.ends_with("\r\033[K")) << "the line is cleared at the end: " << shown;
    EXPECT_EQ(onFile.status(), 0);
    EXPECT_EQ(onFile.out, quiet.out);
    EXPECT_EQ(onFile.err(), "");
}

} // namespace
