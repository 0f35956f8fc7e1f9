// What the input sources of both systems share, on top of the one read call
// each system's file supplies (readUpTo): reading a descriptor to its end
// within a limit, and reading a small file whole.
#pragma once

#include "textconv/byte_storage.h"

#include <cstddef>
#include <optional>
#include <string>

namespace cli {

// Reads from `fd` into `out` until `n` bytes came or the input ended, and
// returns how many came; a UsageError "cannot read SOURCE" when reading
// fails. Each system's input source defines it.
std::size_t readUpTo(int fd, char* out, std::size_t n, const std::string& source);

// The UsageError of an input over `limit` bytes.
[[noreturn]] void tooLarge(const std::string& source, std::size_t limit);

// Everything left on `fd`, read into memory of its own with `spare` bytes of
// room after it. `regularRest` is a regular file's size from where `fd`
// stands, read as long as it was then; nullopt reads to the end of anything
// else. Input over `limit` bytes is a UsageError, read no further.
textconv::ByteStorage readAll(int fd, std::optional<std::size_t> regularRest, std::size_t spare, std::size_t limit,
                              const std::string& source);

// All of `fd` when it holds at most `limit` bytes; a UsageError naming
// `shown` when it holds more, read no further.
std::string readSmall(int fd, std::size_t limit, const std::string& shown);

} // namespace cli
