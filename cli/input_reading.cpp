/*
 * Reads descriptors into memory under a size limit. Each read goes through readUpTo, where a count
 * below the one asked for means the input has ended. Excess input ends in the one error tooLarge
 * throws.
 */
#include "cli/input_reading.h"

#include "cli/cli_error.h"

#include <algorithm>

namespace cli {

void tooLarge(const std::string& source, std::size_t limit) {
    throw UsageError(source + " is larger than " + std::to_string(limit >> 20) + " MiB");
}

textconv::ByteStorage readAll(int fd, std::optional<std::size_t> regularRest, std::size_t spare, std::size_t limit,
                              const std::string& source) {
    textconv::ByteStorage data;
    if (regularRest) {
        if (*regularRest > limit) tooLarge(source, limit);
        if (*regularRest == 0 && spare == 0) return data;
        char* room = data.room(*regularRest + spare);
        // Commits only what came, which is less if the file shrank since it was measured.
        data.commit(readUpTo(fd, room, *regularRest, source));
        return data;
    }
    // Chunks run 64, 64, 128, 256 KiB, each after the second matching what is already held.
    for (std::size_t chunk = 1 << 16;; chunk = std::max(chunk, data.size())) { // doubling keeps it linear
        char* room = data.room(chunk + spare);
        const std::size_t n = readUpTo(fd, room, chunk, source);
        data.commit(n);
        // Tested before the short-read return, so the last chunk is checked too.
        if (data.size() > limit) tooLarge(source, limit);
        if (n < chunk) return data;
    }
}

std::string readSmall(int fd, std::size_t limit, const std::string& shown) {
    // One byte more than the limit tells a file at the limit from a larger one.
    std::string data(limit + 1, '\0');
    data.resize(readUpTo(fd, data.data(), limit + 1, shown));
    if (data.size() > limit) tooLarge(shown, limit);
    return data;
}

} // namespace cli
