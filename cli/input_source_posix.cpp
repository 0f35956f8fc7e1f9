// The input source on POSIX systems: regular files mapped, everything else
// read with read(2); a mapped file that shrinks is caught as it is touched.
#include "cli/input_source.h"

#include "cli/cli_error.h"
#include "cli/input_reading.h"
#include "cli/output_sink.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <utility>

namespace cli {
namespace {

using textconv::ByteStorage;

// ---- mapped files that shrink ----
//
// Touching a page of a mapping that lies past the end of its file, once
// another process has cut the file short, raises SIGBUS. The handler looks
// the faulting address up among the mappings made here: inside one, the
// program ends with its message; anywhere else the fault is a fault of the
// program, and the default action (a core dump) takes its course.

struct GuardedRange {
    std::atomic<const char*> begin{nullptr};
    std::atomic<std::size_t> length{0};
    char message[512] = {};
    std::atomic<std::size_t> messageLength{0};
};

GuardedRange guardedRanges[4];
bool progressLineShown = false; // where the message must first clear it

void onBusError(int, siginfo_t* info, void*) {
    // Only a fault the kernel raised (a positive code) has an address; a
    // SIGBUS sent with kill(2) or raise(3) ends the program as it would
    // have without this handler.
    if (info->si_code <= 0) {
        signal(SIGBUS, SIG_DFL);
        raise(SIGBUS); // delivered once the handler returns
        return;
    }
    const auto* at = static_cast<const char*>(info->si_addr);
    for (const GuardedRange& r : guardedRanges) {
        const char* begin = r.begin.load();
        if (begin != nullptr && at >= begin && at < begin + r.length.load()) {
            // A progress line may stand on the terminal: the message takes its place.
            if (progressLineShown) (void)!write(STDERR_FILENO, "\r\033[K", 4);
            (void)!write(STDERR_FILENO, r.message, r.messageLength.load());
            _exit(kUsageExit);
        }
    }
    // Returning runs the faulting instruction again, now under the default action.
    signal(SIGBUS, SIG_DFL);
}

// Registers [begin, begin + length) under `source` while it lives.
class FaultGuard {
public:
    FaultGuard(const char* begin, std::size_t length, const std::string& source) {
        for (GuardedRange& r : guardedRanges) {
            const char* expected = nullptr;
            if (!r.begin.compare_exchange_strong(expected, begin)) continue;
            const std::string text = "zembrolt-cli: " + source + " shrank while it was read\n";
            const std::size_t n = std::min(text.size(), sizeof r.message);
            std::memcpy(r.message, text.data(), n);
            r.message[n - 1] = '\n';
            r.messageLength.store(n);
            r.length.store(length);
            range_ = &r;
            return;
        }
        throw std::logic_error("more mapped inputs than the fault guard holds");
    }
    ~FaultGuard() {
        range_->length.store(0);
        range_->begin.store(nullptr);
    }
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

private:
    GuardedRange* range_ = nullptr;
};

// A mapping and its guard, released together: unmapped first, unguarded after.
struct Mapping {
    char* start;
    std::size_t length;
    FaultGuard guard;
    Mapping(char* p, std::size_t n, const std::string& source) : start(p), length(n), guard(p, n, source) {}
    ~Mapping() { munmap(start, length); }
};

std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// The `size` bytes of regular file `fd` from offset `at`, mapped. With
// `spare` bytes of room after them, the mapping is private and writable, and
// anonymous memory stands after the file: a write changes a copy of the page
// it falls on, never the file. `populate` maps every page in one call, for a
// reader that reads them all anyway. nullptr when the file cannot be mapped.
std::shared_ptr<Mapping> mapFile(int fd, off_t at, std::size_t size, std::size_t spare, bool populate,
                                 const std::string& source, const char** bytes) {
    const std::size_t page = pageSize();
    const auto start = static_cast<off_t>(static_cast<std::size_t>(at) / page * page);
    const auto skip = static_cast<std::size_t>(at - start);
    const std::size_t length = skip + size + spare;
    char* p;
    if (spare == 0) {
        p = static_cast<char*>(
            mmap(nullptr, length, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, start));
        if (p == MAP_FAILED) return nullptr;
    } else {
        p = static_cast<char*>(mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (p == MAP_FAILED) return nullptr;
        if (skip + size > 0 &&
            mmap(p, skip + size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, start) == MAP_FAILED) {
            munmap(p, length);
            return nullptr;
        }
    }
    madvise(p, length, MADV_SEQUENTIAL);
    try {
        auto mapping = std::make_shared<Mapping>(p, length, source);
        *bytes = p + skip;
        return mapping;
    } catch (...) {
        munmap(p, length);
        throw;
    }
}

// Whether `fd` is a regular file, and then its size from where it stands.
std::optional<std::size_t> regularFileRest(int fd, off_t* at) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    *at = lseek(fd, 0, SEEK_CUR);
    if (*at < 0 || *at > st.st_size) return std::nullopt;
    return static_cast<std::size_t>(st.st_size - *at);
}

// What a file looked like when it was read. Its size and its status change
// time cannot both be set back, so a file equal in both to what was read
// holds what was read.
class FileWatch {
public:
    FileWatch(int fd, std::string shown) : fd_(fd), shown_(std::move(shown)) {
        if (fstat(fd_, &read_) != 0) throw UsageError("cannot read " + shown_);
    }
    void checkUnchanged() const {
        struct stat now;
        if (fstat(fd_, &now) != 0 || now.st_size != read_.st_size || !sameTime(now.st_mtim, read_.st_mtim) ||
            !sameTime(now.st_ctim, read_.st_ctim))
            throw UsageError(shown_ + " changed while it was read");
    }

private:
    static bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

    int fd_;
    std::string shown_;
    struct stat read_;
};

// ---- held inputs ----

// Memory that grows without copying what it holds: mremap moves the pages,
// so holding n bytes never needs 2n.
class ReadInput : public HeldInput {
public:
    ReadInput(int fd, std::string shown) : fd_(fd), shown_(std::move(shown)) {}
    ~ReadInput() override {
        if (memory_) munmap(memory_, capacity_);
    }

    bool readMore() override {
        if (ended_) return false;
        constexpr std::size_t kStretch = std::size_t{1} << 20;
        if (capacity_ - size_ < kStretch) grow(std::max(2 * capacity_, capacity_ + kStretch));
        const std::size_t n = readUpTo(fd_, memory_ + size_, kStretch, shown_);
        size_ += n;
        ended_ = n < kStretch;
        return n > 0 || !ended_;
    }
    std::string_view data() const override { return {memory_, size_}; }
    void checkUnchanged() const override {}

private:
    void grow(std::size_t capacity) {
        void* p = memory_ == nullptr
                      ? mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                      : mremap(memory_, capacity_, capacity, MREMAP_MAYMOVE);
        if (p == MAP_FAILED) throw std::bad_alloc();
        memory_ = static_cast<char*>(p);
        capacity_ = capacity;
    }

    int fd_;
    std::string shown_;
    char* memory_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool ended_ = false;
};

// A regular file, mapped. One that cannot be mapped, or whose size says 0
// (a file of /proc or /sys, which holds what it is asked for), is read to
// its end like a pipe; running out of memory for that is then said as such.
class MappedInput : public HeldInput {
public:
    MappedInput(int fd, bool ownsFd, std::string shown)
        : fd_(fd), ownsFd_(ownsFd), shown_(std::move(shown)), watch_(fd_, shown_) {}
    ~MappedInput() override {
        if (ownsFd_) close(fd_);
    }

    bool readMore() override {
        if (read_) return read_->readMore();
        if (done_) return false;
        done_ = true;
        off_t at;
        const std::optional<std::size_t> size = regularFileRest(fd_, &at);
        if (!size) throw UsageError("cannot read " + shown_);
        const char* bytes = nullptr;
        // Pages are read as the check reaches them: a bad line early in a
        // large file stops the batch before the rest is read.
        if (*size > 0) mapping_ = mapFile(fd_, at, *size, 0, false, shown_, &bytes);
        if (!mapping_) {
            read_ = std::make_unique<ReadInput>(fd_, shown_);
            return read_->readMore();
        }
        data_ = std::string_view(bytes, *size);
        return true;
    }
    std::string_view data() const override { return read_ ? read_->data() : data_; }
    void checkUnchanged() const override {
        // Bytes read into memory of the program's own stay what was read.
        if (mapping_) watch_.checkUnchanged();
    }

private:
    int fd_;
    bool ownsFd_;
    std::string shown_;
    FileWatch watch_;
    bool done_ = false;
    std::shared_ptr<Mapping> mapping_;
    std::string_view data_;
    std::unique_ptr<ReadInput> read_;
};

} // namespace

// read(2), again where a signal cut it short.
std::size_t readUpTo(int fd, char* out, std::size_t n, const std::string& source) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = read(fd, out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw UsageError("cannot read " + source);
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

void prepareInput() {
    progressLineShown = progressLineWanted();
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}

Operand readOperand(int fd, std::size_t spare, std::size_t limit) {
    const std::string source = "standard input";
    off_t at;
    const std::optional<std::size_t> rest = regularFileRest(fd, &at);
    // A size of 0 may say nothing (/proc, /sys): such a file is read to its end.
    if (!rest || *rest == 0) return {readAll(fd, std::nullopt, spare, limit, source)};
    if (*rest > limit) tooLarge(source, limit);
    // Every operation reads its whole operand (a text is searched for a zero
    // byte first): the pages are mapped in one call rather than fault by fault.
    auto watch = std::make_shared<FileWatch>(fd, source);
    const char* bytes = nullptr;
    std::shared_ptr<Mapping> mapping = mapFile(fd, at, *rest, spare, true, source, &bytes);
    if (!mapping) return {readAll(fd, rest, spare, limit, source)};
    const std::function<void()> check = [watch] { watch->checkUnchanged(); };
    if (spare > 0) return {ByteStorage(std::move(mapping), const_cast<char*>(bytes), *rest, *rest + spare), check};
    return {ByteStorage(std::move(mapping), std::string_view(bytes, *rest)), check};
}

std::string readSmallFile(const std::string& path, std::size_t limit) {
    const std::string shown = printable(path);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw UsageError("cannot read " + shown);
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    return readSmall(fd, limit, shown);
}

std::unique_ptr<HeldInput> holdInput(const std::string& path, const std::string& shown) {
    if (path == "-") {
        struct stat st;
        if (fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode))
            return std::make_unique<MappedInput>(STDIN_FILENO, false, shown);
        return std::make_unique<ReadInput>(STDIN_FILENO, shown);
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw UsageError("cannot read " + shown);
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return std::make_unique<MappedInput>(fd, true, shown);
    // A named pipe or a device: read like standard input. A folder opens but
    // cannot be read, and says so at the first read.
    struct Owned : ReadInput {
        int fd;
        Owned(int f, const std::string& s) : ReadInput(f, s), fd(f) {}
        ~Owned() override { close(fd); }
    };
    return std::make_unique<Owned>(fd, shown);
}

} // namespace cli
