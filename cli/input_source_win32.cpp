// The input source on Windows: everything read with _read, a regular file as
// long as it was when reading began. Mapping the file would save a copy, a
// saving the Linux build keeps for itself; paths open by their wide form, so a
// Chinese file name is the file the user named.
#include "cli/input_source.h"

#include "cli/cli_error.h"
#include "cli/input_reading.h"
#include "textconv/unicode.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

namespace cli {
namespace {

using textconv::ByteStorage;

// Whether `fd` is a regular file, and then its size from where it stands.
std::optional<std::size_t> regularFileRest(int fd) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
    const __int64 at = _lseeki64(fd, 0, SEEK_CUR);
    if (at < 0 || at > st.st_size) return std::nullopt;
    return static_cast<std::size_t>(st.st_size - at);
}

// The file at the UTF-8 `path`, open for reading bytes as they are; -1 when
// it cannot be: an empty path, or one that is no UTF-8, names no file.
int openForReading(const std::string& path) {
    const auto wide = textconv::unicode::utf16FromUtf8<std::wstring>(path, textconv::unicode::Errors::Reject);
    if (!wide || wide->empty()) return -1;
    return _wopen(wide->c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

// When the file behind `fd` was last written and how long it is then.
struct FileState {
    ULARGE_INTEGER written{};
    ULARGE_INTEGER size{};
    bool operator==(const FileState& o) const {
        return written.QuadPart == o.written.QuadPart && size.QuadPart == o.size.QuadPart;
    }
};

std::optional<FileState> fileState(int fd) {
    BY_HANDLE_FILE_INFORMATION info;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return std::nullopt;
    FileState s;
    s.written.LowPart = info.ftLastWriteTime.dwLowDateTime;
    s.written.HighPart = info.ftLastWriteTime.dwHighDateTime;
    s.size.LowPart = info.nFileSizeLow;
    s.size.HighPart = info.nFileSizeHigh;
    return s;
}

// Address space reserved once and committed as the input grows, so holding n
// bytes never copies them and never needs 2n.
class GrowingMemory {
public:
    GrowingMemory() {
        for (std::size_t reserve = std::size_t{1} << 40; reserve >= (std::size_t{1} << 30) && !base_; reserve /= 4) {
            base_ = static_cast<char*>(VirtualAlloc(nullptr, reserve, MEM_RESERVE, PAGE_NOACCESS));
            if (base_) reserved_ = reserve;
        }
        if (!base_) throw std::bad_alloc();
    }
    ~GrowingMemory() { VirtualFree(base_, 0, MEM_RELEASE); }
    GrowingMemory(const GrowingMemory&) = delete;
    GrowingMemory& operator=(const GrowingMemory&) = delete;

    // Room for `n` more bytes after the first `used`.
    char* room(std::size_t used, std::size_t n) {
        if (used + n > committed_) {
            const std::size_t want = std::max(used + n, committed_ * 2);
            if (want > reserved_ || !VirtualAlloc(base_ + committed_, want - committed_, MEM_COMMIT, PAGE_READWRITE))
                throw std::bad_alloc();
            committed_ = want;
        }
        return base_ + used;
    }
    const char* data() const { return base_; }

private:
    char* base_ = nullptr;
    std::size_t reserved_ = 0;
    std::size_t committed_ = 0;
};

class ReadInput : public HeldInput {
public:
    ReadInput(int fd, bool ownsFd, std::string shown) : fd_(fd), ownsFd_(ownsFd), shown_(std::move(shown)) {
        if (regularFileRest(fd_)) opened_ = fileState(fd_);
    }
    ~ReadInput() override {
        if (ownsFd_) _close(fd_);
    }

    bool readMore() override {
        if (ended_) return false;
        constexpr std::size_t kStretch = std::size_t{1} << 20;
        const std::size_t n = readUpTo(fd_, memory_.room(size_, kStretch), kStretch, shown_);
        size_ += n;
        ended_ = n < kStretch;
        return n > 0 || !ended_;
    }
    std::string_view data() const override { return {memory_.data(), size_}; }
    void checkUnchanged() const override {
        if (opened_ && !(fileState(fd_) == opened_)) throw UsageError(shown_ + " changed while it was read");
    }

private:
    int fd_;
    bool ownsFd_;
    std::string shown_;
    std::optional<FileState> opened_; // a regular file's state when it was opened
    GrowingMemory memory_;
    std::size_t size_ = 0;
    bool ended_ = false;
};

} // namespace

// _read, a piece of at most INT_MAX bytes at a time.
std::size_t readUpTo(int fd, char* out, std::size_t n, const std::string& source) {
    std::size_t got = 0;
    while (got < n) {
        const int r = _read(fd, out + got, static_cast<unsigned>(std::min<std::size_t>(n - got, INT_MAX)));
        if (r < 0) throw UsageError("cannot read " + source);
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

void prepareInput() {}

// Read into memory of the program's own, the operand cannot change under it.
Operand readOperand(int fd, std::size_t spare, std::size_t limit) {
    const std::optional<std::size_t> rest = regularFileRest(fd);
    // A size of 0 may say nothing: such a file is read to its end.
    return {readAll(fd, rest && *rest > 0 ? rest : std::nullopt, spare, limit, "standard input")};
}

std::string readSmallFile(const std::string& path, std::size_t limit) {
    const std::string shown = printable(path);
    const int fd = openForReading(path);
    if (fd < 0) throw UsageError("cannot read " + shown);
    struct Closer {
        int fd;
        ~Closer() { _close(fd); }
    } closer{fd};
    return readSmall(fd, limit, shown);
}

std::unique_ptr<HeldInput> holdInput(const std::string& path, const std::string& shown) {
    if (path == "-") return std::make_unique<ReadInput>(0, false, shown);
    const int fd = openForReading(path);
    if (fd < 0) throw UsageError("cannot read " + shown);
    return std::make_unique<ReadInput>(fd, true, shown);
}

} // namespace cli
