// Writing what the command line prints: standard output and files, and the
// progress line on standard error.
//
// This interface is the same on every system; output_sink_posix.cpp
// implements it with write(2) and isatty(3), SIGPIPE ignored so that a closed
// pipe is an error of write(2) that ends the program quietly.
#pragma once

#include "snippets/snippet_form.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace cli {

// The reader of standard output went away, as `head` does once it has its
// lines: the program stops writing and ends quietly, with status 0.
struct OutputClosed {};

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;

// Sets up writing; called once, at start.
void prepareOutput();

// Writes all of `bytes` to descriptor `fd`: a UsageError "cannot write WHAT"
// when that fails, OutputClosed when the reader of a pipe has gone.
void writeAll(int fd, std::string_view bytes, const std::string& what);

// A file the program replaces once its command has succeeded: until then
// the file stays exactly as it was, so a command that fails, or that reads
// the same file as its input, loses nothing. Made when the command starts,
// so that a file that cannot be written stops it before it prints anything.
// Errors are UsageErrors naming it.
//
// A regular file is replaced through a new file beside it, renamed over it
// (its permissions kept); where its folder takes no new file, it is
// rewritten in place. A device or a pipe is written as it stands.
class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    // Without replace(), the file stays as it was, and nothing made for it stays.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Puts `bytes` in place as the file's whole content; `bytes` may be
    // mapped from the very file being replaced.
    void replace(std::string_view bytes);

private:
    std::string path_;     // the file to replace, links followed
    std::string shown_;    // how messages name it
    int fd_ = -1;          // the file itself, where it is written as it stands or in place
    int newFd_ = -1;       // the new file beside it
    std::string newPath_;  // its path; empty once renamed or removed
    bool inPlace_ = false; // rewritten in place at the end
    bool created_ = false; // made empty for the command; removed if it fails
};

// Whether a progress line may stand on standard error: it is a terminal,
// and not the one standard output writes to, where the line would cut into
// what is printed.
bool progressLineWanted();
// Writes to standard error as it is; a failure is ignored.
void writeStandardError(std::string_view bytes);

// Standard output written in blocks of a fixed size, whatever is put into it.
class BlockOutput : public snippets::SnippetSink {
public:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;

    BlockOutput() : block_(new char[kBlock]) {}
    ~BlockOutput() override = default;
    BlockOutput(const BlockOutput&) = delete;
    BlockOutput& operator=(const BlockOutput&) = delete;

    // Room for n bytes (n <= kBlock), written out first if need be.
    char* room(std::size_t n) override {
        if (kBlock - used_ < n) flush();
        return block_.get() + used_;
    }
    void commit(std::size_t n) override { used_ += n; }
    void put(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t n = std::min(bytes.size(), kBlock);
            std::copy_n(bytes.data(), n, room(n));
            commit(n);
            bytes.remove_prefix(n);
        }
    }
    void flush() {
        writeAll(kStandardOutput, std::string_view(block_.get(), used_), "standard output");
        used_ = 0;
    }

private:
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
};

} // namespace cli
