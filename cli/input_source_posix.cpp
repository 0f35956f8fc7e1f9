// The input source on POSIX systems: regular files mapped, everything else
// read with read(2); a mapped file that shrinks is caught as it is touched.
#include "cli/input_source.h"

#include "cli/cli_error.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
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
bool standardErrorIsTerminal = false;

void onBusError(int, siginfo_t* info, void*) {
    const auto* at = static_cast<const char*>(info->si_addr);
    for (const GuardedRange& r : guardedRanges) {
        const char* begin = r.begin.load();
        if (begin != nullptr && at >= begin && at < begin + r.length.load()) {
            // A progress line may stand on the terminal: the message takes its place.
            if (standardErrorIsTerminal) (void)!write(STDERR_FILENO, "\r\033[K", 4);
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

[[noreturn]] void tooLarge(const std::string& source, std::size_t limit) {
    throw UsageError(source + " is larger than " + std::to_string(limit >> 20) + " MiB");
}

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

// read(2) into `out` until `n` bytes came or the input ended; how many came.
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

// Everything left on `fd`, read into memory of its own with `spare` bytes of
// room after it. A regular file is read as long as it was when reading began.
ByteStorage readAll(int fd, std::size_t spare, std::size_t limit, const std::string& source) {
    ByteStorage data;
    off_t at;
    if (const std::optional<std::size_t> size = regularFileRest(fd, &at)) {
        if (*size > limit) tooLarge(source, limit);
        char* room = data.room(*size + spare);
        data.commit(readUpTo(fd, room, *size, source));
        return data;
    }
    for (std::size_t chunk = 1 << 16;; chunk = std::max(chunk, data.size())) { // doubling keeps it linear
        char* room = data.room(chunk + spare);
        const std::size_t n = readUpTo(fd, room, chunk, source);
        data.commit(n);
        if (data.size() > limit) tooLarge(source, limit);
        if (n < chunk) return data;
    }
}

} // namespace

void prepareInput() {
    standardErrorIsTerminal = isatty(STDERR_FILENO) == 1;
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, nullptr);
}

ByteStorage readOperand(int fd, std::size_t spare, std::size_t limit) {
    const std::string source = "standard input";
    off_t at;
    if (const std::optional<std::size_t> size = regularFileRest(fd, &at)) {
        if (*size > limit) tooLarge(source, limit);
        if (*size == 0 && spare == 0) return ByteStorage();
        // Every operation reads its whole operand (a text is searched for a
        // zero byte first): the pages are mapped in one call rather than
        // fault by fault.
        const char* bytes = nullptr;
        if (std::shared_ptr<Mapping> mapping = mapFile(fd, at, *size, spare, true, source, &bytes)) {
            char* writable = const_cast<char*>(bytes);
            if (spare > 0) return ByteStorage(std::move(mapping), writable, *size, *size + spare);
            return ByteStorage(std::move(mapping), std::string_view(bytes, *size));
        }
    }
    return readAll(fd, spare, limit, source);
}

} // namespace cli
