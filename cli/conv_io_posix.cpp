// The command line's converter reads and writes files, the Linux way
// (conv_io.h): standard input mapped, the output file opened with open().
#include "cli/conv_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {

using textconv::ByteStorage;

// Standard input, when it is a regular file, is mapped from where it
// stands. With `spare` bytes of room after it (for an operation that grows its
// operand in place), the mapping is private and writable, and anonymous
// memory stands after the file: a write changes a copy of the page it falls
// on, never the file.
std::optional<ByteStorage> mapRegularFile(int fd, std::size_t spare, std::size_t maxSize) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0 || at > st.st_size) return std::nullopt;
    const auto size = static_cast<std::size_t>(st.st_size - at);
    if (size > maxSize) return std::nullopt; // the reader tells it is too large
    if (size == 0 && spare == 0) return ByteStorage();
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto start = static_cast<off_t>(static_cast<std::size_t>(at) / page * page);
    const auto skip = static_cast<std::size_t>(at - start);
    const std::size_t length = skip + size + spare;
    char* p;
    // Every operation reads its whole operand (a text is searched for a zero
    // byte first): the pages are mapped in one call rather than fault by fault.
    if (spare == 0) {
        p = static_cast<char*>(mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, start));
        if (p == MAP_FAILED) return std::nullopt;
    } else {
        p = static_cast<char*>(mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (p == MAP_FAILED) return std::nullopt;
        if (skip + size > 0 && mmap(p, skip + size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, start) == MAP_FAILED) {
            munmap(p, length);
            return std::nullopt;
        }
    }
    madvise(p, length, MADV_SEQUENTIAL);
    std::shared_ptr<const void> mapping(p, [length](const void* q) { munmap(const_cast<void*>(q), length); });
    if (spare > 0) return ByteStorage(std::move(mapping), p + skip, size, size + spare);
    return ByteStorage(std::move(mapping), std::string_view(p + skip, size));
}

int openForWriting(const std::string& path) { return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }

} // namespace cli
