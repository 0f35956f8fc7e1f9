// The input source on Windows: everything read with _read, a regular file as
// long as it was when reading began. Mapping the file would save a copy, a
// saving the Linux build keeps for itself.
#include "cli/input_source.h"

#include "cli/cli_error.h"

#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

namespace cli {
namespace {

using textconv::ByteStorage;

[[noreturn]] void tooLarge(const std::string& source, std::size_t limit) {
    throw UsageError(source + " is larger than " + std::to_string(limit >> 20) + " MiB");
}

// Whether `fd` is a regular file, and then its size from where it stands.
std::optional<std::size_t> regularFileRest(int fd) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
    const __int64 at = _lseeki64(fd, 0, SEEK_CUR);
    if (at < 0 || at > st.st_size) return std::nullopt;
    return static_cast<std::size_t>(st.st_size - at);
}

// _read into `out` until `n` bytes came or the input ended; how many came.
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

} // namespace

void prepareInput() {}

ByteStorage readOperand(int fd, std::size_t spare, std::size_t limit) {
    const std::string source = "standard input";
    ByteStorage data;
    if (const std::optional<std::size_t> size = regularFileRest(fd)) {
        if (*size > limit) tooLarge(source, limit);
        if (*size == 0 && spare == 0) return data;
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

} // namespace cli
