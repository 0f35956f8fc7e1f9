// Reading what the command line is given: the operand of conv.
//
// This interface is the same on every system; input_source_posix.cpp
// implements it with mmap(2), read(2) and fstat(2). A regular file is mapped
// rather than copied, and a mapped file that shrinks while it is read (a log
// rotated under the program) ends the program with one error line and exit
// status 2 instead of a bus error.
#pragma once

#include "textconv/byte_storage.h"

#include <cstddef>

namespace cli {

// Sets up what reading a mapped file relies on; called once, at start.
void prepareInput();

// The operand of conv: everything left on descriptor `fd`, with `spare`
// bytes of writable room after it for an operation that grows its operand in
// place. Input over `limit` bytes is a UsageError, read no further.
textconv::ByteStorage readOperand(int fd, std::size_t spare, std::size_t limit);

} // namespace cli
