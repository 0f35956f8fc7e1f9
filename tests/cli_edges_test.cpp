// zembrolt-cli at the edges of the system it runs on: an argument file that
// is also the input, or whose reader leaves; standard streams it was started
// without; files of /proc; inputs changed behind its back; signals and
// limits set from outside; one terminal for output and progress.
#include "cli_runs.h"
#include "run_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using clitest::PipedRun;
using clitest::repeated;
using clitest::TempFile;

const std::string kCli = ZEMBROLT_CLI;

testsupport::ProcessResult shell(const std::string& script, const std::vector<std::string>& args = {},
                                 const std::string& input = {}) {
    std::vector<std::string> argv = {"/bin/sh", "-c", script, kCli};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::runProcess(argv, input);
}

void expectOneErrorLine(const testsupport::ProcessResult& r, const std::string& message) {
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// ---- the argument file ----

// A reader that leaves early ends the run quietly, and the argument file is
// still written whole.
TEST(CliArgumentFile, IsWrittenWholeWhenTheReaderLeaves) {
    const TempFile input, argument;
    const std::string operand = repeated("中文 text line\n", std::size_t{4} << 20);
    input.write(operand);
    argument.write("old");
    PipedRun run({"conv", "UrlEncode", "--argument-out", argument.path}, input.path);
    run.awaitOutput();
    run.closeEarly();
    ASSERT_TRUE(WIFEXITED(run.status())) << "ended by signal " << WTERMSIG(run.status());
    EXPECT_EQ(WEXITSTATUS(run.status()), 0) << run.err();
    EXPECT_TRUE(testsupport::slurp(argument.path) == operand) << "the argument file is not the operand";
}

// The file a link names is replaced, the link stays, and so do the file's
// permissions.
TEST(CliArgumentFile, KeepsTheLinkAndThePermissions) {
    const TempFile target;
    target.write("old");
    ASSERT_EQ(chmod(target.path.c_str(), 0640), 0);
    const std::string link = target.path + "-link";
    ASSERT_EQ(symlink(target.path.c_str(), link.c_str()), 0);
    const auto r = testsupport::runProcess({kCli, "conv", "UrlEncode", "--argument-out", link}, "new");
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(target.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(testsupport::slurp(target.path), "new");
    std::remove(link.c_str());
}

// A standard stream the program was started without stays unusable: the
// argument file does not take its place, and the run fails saying so.
TEST(CliArgumentFile, NeverTakesThePlaceOfAClosedStandardStream) {
    const struct {
        const char* redirection;
        const char* message;
    } cases[] = {{"<&-", "cannot read standard input"}, {">&-", "cannot write standard output"}};
    for (const auto& c : cases) {
        const TempFile argument;
        argument.write("kept");
        const auto r = shell("exec \"$0\" conv UrlEncode --argument-out \"$1\" " + std::string(c.redirection),
                             {argument.path}, "abc");
        expectOneErrorLine(r, c.message);
        EXPECT_EQ(testsupport::slurp(argument.path), "kept") << c.redirection;
    }
}

// ---- inputs ----

// Files of /proc say they are empty and are not: they are read to the end.
TEST(CliInput, FilesThatReportNoSizeAreReadToTheEnd) {
    const std::string version = testsupport::slurp("/proc/version");
    ASSERT_FALSE(version.empty());
    ASSERT_EQ(version.find('%'), std::string::npos);
    // UrlDecode gives back a text without escapes as it is.
    auto r = testsupport::runProcessOn({kCli, "conv", "UrlDecode"}, "/proc/version");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, version);
    r = testsupport::runProcess({kCli, "chat", "--accounts-file", "/proc/sys/kernel/ostype"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("uid=Linux&"), std::string::npos) << r.out;
}

// A file cut short inside the last page of its mapping reads as zero bytes
// there, with no fault: the run notices the change, and fails, rather than
// passing the zero bytes off as the input.
TEST(CliInput, AFileCutInsideItsLastPageIsNoticed) {
    const TempFile input;
    const std::size_t size = (std::size_t{1} << 20) + 2000; // the last page holds 2000 bytes
    input.write(std::string(size, 'a'));
    // UrlEncode passes 'a' as it is; a zero byte would come out as %00.
    PipedRun run({"conv", "UrlEncode"}, input.path);
    run.awaitOutput(); // the output pipe is full: the run waits, halfway
    ASSERT_EQ(truncate(input.path.c_str(), static_cast<off_t>(size - 1000)), 0);
    run.finish();
    ASSERT_TRUE(WIFEXITED(run.status())) << "ended by signal " << WTERMSIG(run.status());
    EXPECT_EQ(WEXITSTATUS(run.status()), 2);
    EXPECT_NE(run.err().find("standard input changed while it was read"), std::string::npos) << run.err();
}

// A batch file changed while the snippets are written, its size and time of
// change put back as they were, is still noticed.
TEST(CliInput, ABatchFileChangedAndDisguisedIsNoticed) {
    const TempFile input;
    input.write(repeated("seller_01\n", std::size_t{2} << 20));
    struct stat before;
    ASSERT_EQ(stat(input.path.c_str(), &before), 0);
    PipedRun run({"chat", "--accounts-file", input.path}, "/dev/null");
    run.awaitOutput();
    const int fd = open(input.path.c_str(), O_WRONLY);
    ASSERT_EQ(pwrite(fd, "tampered\n", 9, static_cast<off_t>(before.st_size) - 10), 9);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
    run.finish();
    ASSERT_TRUE(WIFEXITED(run.status()));
    EXPECT_EQ(WEXITSTATUS(run.status()), 2);
    EXPECT_NE(run.err().find("changed while it was read"), std::string::npos) << run.err();
}

// ---- signals and limits set from outside ----

// A SIGBUS sent with kill(2) is no fault inside a mapped file: it ends the
// program as the signal does.
TEST(CliSignals, ABusErrorSentFromOutsideEndsTheProgram) {
    PipedRun run({"conv", "UrlEncode"}, ""); // waits for input on a pipe
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(kill(run.pid(), SIGBUS), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run.closeInput();
    run.finish();
    ASSERT_TRUE(WIFSIGNALED(run.status())) << "exited with " << WEXITSTATUS(run.status());
    EXPECT_EQ(WTERMSIG(run.status()), SIGBUS);
}

// A write past the file size limit is a failed write, said as such.
TEST(CliSignals, TheFileSizeLimitIsAFailedWrite) {
    const TempFile output;
    const auto r = shell("ulimit -f 1; exec \"$0\" conv UrlEncode > \"$1\"", {output.path}, std::string(100000, 'a'));
    expectOneErrorLine(r, "cannot write standard output");
}

// Memory that runs out inside OpenCC's library is one line and status 2 at
// every limit, as anywhere else: never an abort.
TEST(CliSignals, MemoryRunningOutInsideOpenccIsOneLine) {
#ifdef ZEMBROLT_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limits leave";
#endif
    const std::string zhongguo = "\xD6\xD0\xB9\xFA"; // 中国 in code page 936
    for (const int kib : {6000, 8000, 9000, 10000, 12000, 14000, 16000, 20000, 30000}) {
        const auto r = shell("ulimit -v " + std::to_string(kib) + "; exec \"$0\" conv SimplifiedToTraditional", {},
                             zhongguo);
        ASSERT_NE(r.status, -1) << "ended by a signal at " << kib << " KiB";
        if (r.status == 0) {
            EXPECT_EQ(r.out, "\xD6\xD0\x87\xF8") << kib << " KiB";
            continue;
        }
        EXPECT_EQ(r.status, 2) << kib << " KiB: " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << kib << " KiB: " << r.err;
    }
}

// ---- the terminal ----

// Where standard output and standard error are one terminal, a progress
// line would cut into the snippets on screen: none is shown.
TEST(CliTerminal, NoProgressLineAmongTheSnippets) {
    const TempFile input;
    input.write(repeated("seller_01\n", 50'000 * 10));
    int terminal, side;
    ASSERT_EQ(openpty(&terminal, &side, nullptr, nullptr, nullptr), 0);
    const std::string arg0 = kCli, arg1 = "chat", arg2 = "--accounts-file", arg3 = input.path;
    char* argv[] = {const_cast<char*>(arg0.c_str()), const_cast<char*>(arg1.c_str()), const_cast<char*>(arg2.c_str()),
                    const_cast<char*>(arg3.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, side, 1);
    posix_spawn_file_actions_adddup2(&actions, side, 2);
    posix_spawn_file_actions_addclose(&actions, terminal);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(side);
    // The terminal is read only after a second and a half: the batch runs
    // long enough for a progress line.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::string shown;
    char buffer[1 << 16];
    ssize_t n;
    while ((n = read(terminal, buffer, sizeof buffer)) > 0) shown.append(buffer, static_cast<std::size_t>(n));
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(shown.find("zembrolt-cli:"), std::string::npos);
    EXPECT_EQ(shown.find("\033[K"), std::string::npos);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 50'000);
}

} // namespace
