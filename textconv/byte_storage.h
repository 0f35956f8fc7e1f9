// The memory behind a Text or Bytes.
//
// Either bytes of its own, or read-only bytes that another owner keeps alive
// (a file the command line mapped): a large operand then reaches the converter
// without being copied. Copies share borrowed bytes and copy owned ones.
//
// Results are built with written(): the memory is allocated once for the most
// an operation can write, is not zero-filled first, and what stays unused is
// given back afterwards. Untouched memory costs no physical memory, so a
// generous upper bound is cheap.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

namespace textconv {

class ByteStorage {
public:
    ByteStorage() noexcept = default;
    // A copy of its own of `bytes`.
    explicit ByteStorage(std::string_view bytes);
    // Borrows `bytes`, which `owner` keeps alive and unchanged.
    ByteStorage(std::shared_ptr<const void> owner, std::string_view bytes) noexcept;
    // Takes over `size` bytes at `bytes` with room for `capacity` in all,
    // memory that `owner` keeps alive and that only this storage writes (a
    // private mapping of a file with room after it): growing within the room
    // costs no copy.
    ByteStorage(std::shared_ptr<const void> owner, char* bytes, std::size_t size, std::size_t capacity) noexcept;

    ByteStorage(const ByteStorage& other);
    ByteStorage(ByteStorage&& other) noexcept;
    ByteStorage& operator=(ByteStorage other) noexcept;
    ~ByteStorage();

    friend void swap(ByteStorage& a, ByteStorage& b) noexcept;

    std::string_view view() const noexcept { return {data_, size_}; }
    std::size_t size() const noexcept { return size_; }
    // Whether the bytes belong to another owner and may not be written.
    bool borrowed() const noexcept { return owner_ != nullptr && own_ == nullptr; }

    // Room for `n` more bytes after the current ones; borrowed bytes are copied
    // into memory of its own first. Write into it, then commit() what was written.
    char* room(std::size_t n);
    void commit(std::size_t n) noexcept { size_ += n; }
    // Keeps the first `n` bytes (n <= size()).
    void truncate(std::size_t n) noexcept { size_ = n; }
    // The bytes, writable; borrowed bytes are copied first.
    char* data();
    // Gives back the memory past the size when there is much of it.
    void trim() noexcept;

    // Storage filled by `write(char* out)`, which writes at most `upperBound`
    // bytes at `out` and returns how many it wrote.
    template <class Write>
    static ByteStorage written(std::size_t upperBound, Write&& write) {
        if (upperBound == 0) return {};
        ByteStorage s = withRoom(upperBound);
        char* out = s.room(upperBound);
        s.commit(std::forward<Write>(write)(out));
        s.trim();
        return s;
    }

    // Where the results of written() get their memory. A program that keeps
    // converting (the window) does best with the allocator's reuse of the
    // memory earlier results freed; one that converts once and exits (the
    // command line) with fresh 2 MiB pages for a result of a quarter of a
    // megabyte or more, which it fills with a few faults instead of
    // hundreds. Set once at
    // start, before any conversion.
    enum class Results { Reused, OncePerRun };
    static void setResults(Results results) noexcept;

private:
    // Empty storage with room for `capacity` bytes.
    static ByteStorage withRoom(std::size_t capacity);
    void reallocate(std::size_t capacity);

    char* own_ = nullptr;        // memory this storage writes, or null
    const char* data_ = nullptr; // own_, or the borrowed bytes
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;   // of own_
    std::shared_ptr<const void> owner_; // keeps borrowed bytes, or own_ when not from malloc, alive
};

} // namespace textconv
