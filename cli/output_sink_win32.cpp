// The output sink on Windows: the standard streams in binary mode, so bytes
// pass unchanged (no CR LF, no end-of-file character), and a console written
// through its wide API, so the UTF-8 the program prints shows as Chinese
// whatever the console's code page.
#include "cli/output_sink.h"

#include "cli/cli_error.h"

#include <windows.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace cli {
namespace {

HANDLE handleOf(int fd) {
    return fd == kStandardOutput ? GetStdHandle(STD_OUTPUT_HANDLE)
           : fd == 2             ? GetStdHandle(STD_ERROR_HANDLE)
                                 : INVALID_HANDLE_VALUE;
}

bool isConsole(HANDLE h) {
    DWORD mode;
    return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode);
}

// UTF-8 written to a console a piece at a time: a character cut between two
// pieces waits for its last bytes. One per standard stream.
class ConsoleText {
public:
    // False when the console refuses the text.
    bool write(HANDLE console, std::string_view bytes) {
        pending_.append(bytes);
        std::size_t whole = pending_.size();
        // Step back over an unfinished sequence at the end (at most 3 bytes).
        for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
            const auto b = static_cast<unsigned char>(pending_[pending_.size() - back]);
            if (b < 0x80) break;
            if (b >= 0xC0) {
                const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                if (back < length) whole = pending_.size() - back;
                break;
            }
        }
        if (whole == 0) return true;
        const int n = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), wide.data(), n);
        pending_.erase(0, whole);
        for (std::size_t at = 0; at < wide.size();) {
            DWORD written = 0;
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 8192));
            if (!WriteConsoleW(console, wide.data() + at, chunk, &written, nullptr) || written == 0) return false;
            at += written;
        }
        return true;
    }

private:
    std::string pending_;
};

ConsoleText consoleText[3];

// The reader of a pipe went away.
bool readerGone() {
    const unsigned long error = _doserrno;
    return errno == EPIPE || error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
}

void writeBytes(int fd, std::string_view bytes, const std::string& what) {
    while (!bytes.empty()) {
        const int n = _write(fd, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX)));
        if (n < 0 && readerGone()) throw OutputClosed{};
        if (n <= 0) throw UsageError("cannot write " + what);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool terminalOnStandardError = false;

} // namespace

void prepareOutput() {
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
    // The progress line rewrites itself with the terminal's escapes, which a
    // console takes once asked to; where it cannot, no progress line is shown.
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode;
    terminalOnStandardError = isConsole(err) && GetConsoleMode(err, &mode) &&
                              SetConsoleMode(err, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

void writeAll(int fd, std::string_view bytes, const std::string& what) {
    if (HANDLE h = handleOf(fd); isConsole(h)) {
        if (!consoleText[fd].write(h, bytes)) throw UsageError("cannot write " + what);
        return;
    }
    writeBytes(fd, bytes, what);
}

OutputFile::OutputFile(const std::string& path) : fd_(-1), shown_(printable(path)) {
    // By the path's wide form, so a Chinese file name is the file the user named.
    const int size = static_cast<int>(path.size());
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (n > 0) {
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), n);
        fd_ = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    }
    if (fd_ < 0) throw UsageError("cannot write " + shown_);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) _close(fd_);
}

void OutputFile::write(std::string_view bytes) { writeBytes(fd_, bytes, shown_); }

void OutputFile::close() {
    if (_close(std::exchange(fd_, -1)) != 0) throw UsageError("cannot write " + shown_);
}

bool standardErrorIsTerminal() { return terminalOnStandardError; }

void writeStandardError(std::string_view bytes) {
    if (HANDLE h = handleOf(2); isConsole(h)) {
        consoleText[2].write(h, bytes);
        return;
    }
    while (!bytes.empty()) {
        const int n = _write(2, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX)));
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace cli
