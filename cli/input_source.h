// Reading what the command line is given: the operand of conv, the accounts
// of a batch, a hover text file.
//
// This interface is the same on every system; input_source_posix.cpp
// implements it with mmap(2), read(2) and fstat(2). A regular file is mapped
// rather than copied, and a mapped file that shrinks while it is read (a log
// rotated under the program) ends the program with one error line and exit
// status 2 instead of a bus error. A file whose size says nothing of what it
// holds (those of /proc and /sys say 0), and one that cannot be mapped, is
// read to its end instead.
#pragma once

#include "textconv/byte_storage.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cli {

// Sets up what reading a mapped file relies on; called once, at start.
void prepareInput();

// The operand of conv, and how to tell afterwards that it is still the input.
struct Operand {
    textconv::ByteStorage bytes;
    // A UsageError when the file the bytes are mapped from changed since
    // they were read: a file cut short inside its last page reads as zero
    // bytes there, with no fault to catch. Nothing to check for bytes that
    // were read into memory of the program's own.
    std::function<void()> checkUnchanged = [] {};
};

// The operand of conv: everything left on descriptor `fd`, with `spare`
// bytes of writable room after it for an operation that grows its operand in
// place. Input over `limit` bytes is a UsageError, read no further.
Operand readOperand(int fd, std::size_t spare, std::size_t limit);

// The whole of a small file, such as a hover text. A file over `limit` bytes
// is a UsageError, read no further, as is a file that cannot be read.
std::string readSmallFile(const std::string& path, std::size_t limit);

// An input held whole, in one place in memory, for a command that reads it
// twice: a regular file mapped, anything else read into memory of its own.
// It is read a stretch at a time, so that a caller that meets a bad line
// stops without reading the rest (an endless source included).
class HeldInput {
public:
    virtual ~HeldInput() = default;
    // Reads the next stretch; false once the input has ended.
    virtual bool readMore() = 0;
    // Everything read so far.
    virtual std::string_view data() const = 0;
    // A UsageError when the file was changed since it was opened: the bytes
    // held are then no longer the file's.
    virtual void checkUnchanged() const = 0;
};

// The input at `path`, or standard input for "-"; `shown` names it in
// messages. A UsageError when it cannot be opened.
std::unique_ptr<HeldInput> holdInput(const std::string& path, const std::string& shown);

} // namespace cli
