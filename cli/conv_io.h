// What the converter command does with files that differs between systems:
// on Linux (conv_io_posix.cpp) standard input is mapped into memory; on
// Windows (conv_io_win32.cpp) it is read, and paths are UTF-8 turned wide.
#pragma once

#include "textconv/byte_storage.h"

#include <cstddef>
#include <optional>
#include <string>

namespace cli {

// A regular file on `fd`, from where it stands, as storage that reaches the
// operation without a copy; nullopt for anything else, for a file larger
// than `maxSize`, and where the system maps nothing (the caller then reads
// it). With `spare` bytes of room after it (for an operation that grows its
// operand in place), writes go to a private copy, never the file.
std::optional<textconv::ByteStorage> mapRegularFile(int fd, std::size_t spare, std::size_t maxSize);

// The file at the UTF-8 `path`, created or emptied, open for writing bytes
// as they are; -1 when it cannot be.
int openForWriting(const std::string& path);

} // namespace cli
