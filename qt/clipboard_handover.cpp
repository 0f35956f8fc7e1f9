/*
 * Passes this program's X11 clipboard text to a separate keeper process as the program ends.
 * keepClipboardAfterExit tries the candidate paths in order; the first that starts gets the text
 * down one pipe and answers with one byte on a second. The order matters: the text's pipe must be
 * closed before the wait, as its end of file tells the keeper the text is complete. The pipe ends
 * sit in Fd objects, so early returns close them too.
 */
#include "qt/clipboard_handover.h"

#include "qt/text_bridge.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace qtui {
namespace {

constexpr const char* kKeeperName = "zembrolt-clipboard-keeper";
constexpr int kWaitMs = 2000;

// Owns one descriptor, -1 meaning none, so the destructor does nothing after a reset by hand.
struct Fd {
    int fd = -1;
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

bool writeAll(int fd, const char* data, std::size_t size) {
    // A keeper that died must not take this program down with SIGPIPE.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    bool ok = true;
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        // A pipe may take only part: if 65536 of 100000 bytes go in, the next round writes the
        // other 34464.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    sigaction(SIGPIPE, &previous, nullptr);
    return ok;
}

// Starts the keeper in a session of its own, the text's pipe on its standard
// input, the answer's pipe on its standard output, nothing else open.
bool startKeeper(const std::string& path, Fd& text, Fd& answer) {
    int in[2], out[2];
    // Close-on-exec keeps the parent's ends out of the keeper; holding the write end of its own
    // input, it would never see end of file.
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    Fd inRead{in[0]};
    text.fd = in[1];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    Fd outWrite{out[1]};
    answer.fd = out[0];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inRead.fd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outWrite.fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Comes after the dup2 actions, which still need the original pipe descriptors.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // A blocked mask and ignored signals survive exec, so both are reset for the keeper.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

// Returns the keeper's byte, or 0 on timeout, error or a pipe closed without an answer.
char awaitAnswer(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        // Worked out afresh each round, so interruptions don't extend the wait: a signal after 500
        // ms leaves 1500.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) return 0;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return 0;
        char answer = 0;
        const ssize_t n = read(fd, &answer, 1);
        if (n < 0 && errno == EINTR) continue;
        return n == 1 ? answer : 0;
    }
}

} // namespace

std::vector<std::string> keeperCandidates() {
    return {(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kKeeperName)).toStdString(),
            ZEMBROLT_KEEPER_INSTALLED};
}

void keepClipboardAfterExit() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    // A copy made by another program just now may still be on its way.
    QCoreApplication::processEvents();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->ownsClipboard()) return;
    const std::string text = utf8Of(clipboard->text(QClipboard::Clipboard));
    for (const std::string& path : keeperCandidates()) {
        if (access(path.c_str(), X_OK) != 0) continue;
        Fd textPipe, answerPipe;
        if (!startKeeper(path, textPipe, answerPipe)) continue;
        const bool sent = writeAll(textPipe.fd, text.data(), text.size());
        textPipe.reset();
        if (sent) awaitAnswer(answerPipe.fd);
        // Once a keeper has started, no other candidate is tried, whatever it answered.
        return;
    }
}

} // namespace qtui
