// The output sink on Windows: the standard streams in binary mode, so bytes
// pass unchanged (no CR LF, no end-of-file character), and a console written
// through its wide API, so the UTF-8 the program prints shows as Chinese
// whatever the console's code page.
#include "cli/output_sink.h"

#include "cli/cli_error.h"
#include "textconv/unicode.h"

#include <windows.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>

namespace cli {
namespace {

using textconv::unicode::Errors;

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
        const std::size_t whole = textconv::unicode::wholeLength(pending_);
        if (whole == 0) return true;
        // Ill-formed bytes show as U+FFFD: a console takes only characters.
        const std::string_view text = std::string_view(pending_).substr(0, whole);
        const std::wstring wide = *textconv::unicode::utf16FromUtf8<std::wstring>(text, Errors::Replace);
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

// The reader of a pipe went away: "being closed" or "broken" on Windows,
// "not connected" under wine.
bool readerGone(DWORD error) {
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

// WriteFile on the descriptor's handle, rather than _write: the C runtime
// takes a write that was cut short for a failure and reports it under an
// error number of its own, where the system's tells a reader that left.
void writeBytes(int fd, std::string_view bytes, const std::string& what) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) throw UsageError("cannot write " + what);
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), DWORD{1} << 30));
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            if (readerGone(GetLastError())) throw OutputClosed{};
            throw UsageError("cannot write " + what);
        }
        if (written == 0) throw UsageError("cannot write " + what);
        bytes.remove_prefix(written);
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

namespace {

// A path that is no UTF-8 names no file: empty, which no file is named.
std::wstring wideFromUtf8(const std::string& utf8) {
    return textconv::unicode::utf16FromUtf8<std::wstring>(utf8, Errors::Reject).value_or(std::wstring());
}

std::string utf8FromWide(const std::wstring& wide) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");
    const std::u16string_view units(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
    return *textconv::unicode::utf8FromUtf16(units, Errors::Replace);
}

// The folder part of a wide path, for a file made beside it.
std::wstring folderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
}

} // namespace

// Paths by their wide form, so a Chinese file name is the file the user
// named. Windows reads the input into memory, never maps it, so rewriting the
// file in place is safe even when it is the input.
OutputFile::OutputFile(const std::string& path) : path_(path), shown_(printable(path)) {
    const std::wstring wide = wideFromUtf8(path);
    if (wide.empty()) throw UsageError("cannot write " + shown_);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) throw UsageError("cannot write " + shown_);
    // The file itself, opened without emptying it: whether it may be written,
    // and what is rewritten in place should the new file not go in its stead.
    fd_ = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd_ < 0) throw UsageError("cannot write " + shown_);
    created_ = !exists;
    // A device (NUL, CON) holds nothing to keep.
    if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd_))) != FILE_TYPE_DISK) {
        created_ = false;
        return;
    }
    inPlace_ = true;
    wchar_t name[MAX_PATH];
    if (GetTempFileNameW(folderOf(wide).c_str(), L"zem", 0, name) == 0) return;
    newFd_ = _wopen(name, _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT);
    if (newFd_ < 0) {
        DeleteFileW(name);
        return;
    }
    newPath_ = utf8FromWide(name);
}

OutputFile::~OutputFile() {
    if (newFd_ >= 0) _close(newFd_);
    if (!newPath_.empty()) DeleteFileW(wideFromUtf8(newPath_).c_str());
    if (fd_ >= 0) _close(fd_);
    if (created_) DeleteFileW(wideFromUtf8(path_).c_str());
}

void OutputFile::replace(std::string_view bytes) {
    const std::string cannot = "cannot write " + shown_;
    if (newFd_ >= 0) {
        writeBytes(newFd_, bytes, shown_);
        if (_close(std::exchange(newFd_, -1)) != 0) throw UsageError(cannot);
        // The file stays open here until it is replaced: closed first, so
        // that nothing of this program's holds it.
        _close(std::exchange(fd_, -1));
        const std::wstring target = wideFromUtf8(path_);
        if (MoveFileExW(wideFromUtf8(newPath_).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            newPath_.clear();
            created_ = false;
            return;
        }
        // Another program may hold the file open without letting it be
        // replaced, as a command prompt does its redirected input: the file
        // is rewritten in place instead.
        fd_ = _wopen(target.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
        if (fd_ < 0) throw UsageError(cannot);
    }
    if (inPlace_ && _chsize_s(fd_, 0) != 0) throw UsageError(cannot);
    writeBytes(fd_, bytes, shown_);
    created_ = false;
    if (_close(std::exchange(fd_, -1)) != 0) throw UsageError(cannot);
}

// A console is one screen for both streams: a progress line there would cut
// into what standard output prints.
bool progressLineWanted() { return terminalOnStandardError && !isConsole(handleOf(kStandardOutput)); }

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
