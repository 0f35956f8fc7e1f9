#include "textconv/byte_storage.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace textconv {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Large buffers are written once from start to end. Faulting them in 4 KiB
// pages costs more than the conversion itself; 2 MiB pages cut the faults
// 512-fold. Only whole huge pages inside the buffer are asked for, so the
// advice never reaches memory that is not ours.
void preferHugePages([[maybe_unused]] char* p, [[maybe_unused]] std::size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (n < kHugePage) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(p) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// The smallest result given whole huge pages of its own (see setResults).
std::atomic<std::size_t> hugePagesFrom{4 * kHugePage};

} // namespace

void ByteStorage::setResults(Results results) noexcept {
    hugePagesFrom.store(results == Results::OncePerRun ? kHugePage / 8 : 4 * kHugePage, std::memory_order_relaxed);
}

// A large result gets memory straight from the system, in whole huge pages
// from its first byte: malloc's block would start and end in 4 KiB pages, up
// to a thousand faults more. Smaller results come from malloc, whose memory a
// program that converts again and again reuses. For a program that converts
// once, clearing one 2 MiB page takes less time than the 64 faults of a
// quarter of a megabyte in small pages on a virtual machine (a 768 KiB
// Base64 result took 193 faults, half the run), so there "large" starts at
// a quarter of a megabyte.
ByteStorage ByteStorage::withRoom(std::size_t capacity) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (capacity >= hugePagesFrom.load(std::memory_order_relaxed)) {
        const std::size_t length = (capacity + kHugePage - 1) & ~(kHugePage - 1);
        void* reserved = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (reserved != MAP_FAILED) {
            // The huge-page-aligned part stays; what lies before and after it goes back.
            const auto start = reinterpret_cast<std::uintptr_t>(reserved);
            const auto aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
            if (aligned > start) munmap(reserved, aligned - start);
            if (const std::size_t after = start + kHugePage - aligned)
                munmap(reinterpret_cast<void*>(aligned + length), after);
            auto* p = reinterpret_cast<char*>(aligned);
            madvise(p, length, MADV_HUGEPAGE);
            std::shared_ptr<const void> mapping(p, [length](const void* q) { munmap(const_cast<void*>(q), length); });
            return ByteStorage(std::move(mapping), p, 0, length);
        }
    }
#endif
    ByteStorage s;
    s.room(capacity);
    return s;
}

ByteStorage::ByteStorage(std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    commit(bytes.size());
}

ByteStorage::ByteStorage(std::shared_ptr<const void> owner, std::string_view bytes) noexcept
    : data_(bytes.data()), size_(bytes.size()), owner_(bytes.empty() ? nullptr : std::move(owner)) {
    if (!owner_) data_ = nullptr, size_ = 0;
}

ByteStorage::ByteStorage(std::shared_ptr<const void> owner, char* bytes, std::size_t size,
                         std::size_t capacity) noexcept
    : own_(bytes), data_(bytes), size_(size), capacity_(capacity), owner_(std::move(owner)) {}

ByteStorage::ByteStorage(const ByteStorage& other) : size_(0) {
    if (other.borrowed()) {
        owner_ = other.owner_;
        data_ = other.data_;
        size_ = other.size_;
    } else if (other.size_ > 0) {
        std::memcpy(room(other.size_), other.data_, other.size_);
        commit(other.size_);
    }
}

ByteStorage::ByteStorage(ByteStorage&& other) noexcept { swap(*this, other); }

ByteStorage& ByteStorage::operator=(ByteStorage other) noexcept {
    swap(*this, other);
    return *this;
}

ByteStorage::~ByteStorage() {
    if (!owner_) std::free(own_);
}

void swap(ByteStorage& a, ByteStorage& b) noexcept {
    using std::swap;
    swap(a.own_, b.own_);
    swap(a.data_, b.data_);
    swap(a.size_, b.size_);
    swap(a.capacity_, b.capacity_);
    swap(a.owner_, b.owner_);
}

void ByteStorage::reallocate(std::size_t capacity) {
    char* p;
    if (owner_) { // memory from elsewhere: the bytes move into memory of its own
        p = static_cast<char*>(std::malloc(capacity));
        if (!p) throw std::bad_alloc();
        if (size_ > 0) std::memcpy(p, data_, size_);
        owner_.reset();
    } else {
        p = static_cast<char*>(std::realloc(own_, capacity));
        if (!p) throw std::bad_alloc();
    }
    preferHugePages(p, capacity);
    own_ = p;
    data_ = p;
    capacity_ = capacity;
}

char* ByteStorage::room(std::size_t n) {
    if (n > capacity_ - size_ || borrowed()) {
        // Growing step by step (reading a pipe) doubles, so appends stay
        // linear; large blocks grow in place, as the system remaps them.
        const std::size_t wanted = size_ + n;
        const std::size_t capacity = owner_ || capacity_ == 0 ? wanted : std::max(wanted, capacity_ * 2);
        if (capacity == 0) return own_;
        reallocate(capacity);
    }
    return own_ + size_;
}

char* ByteStorage::data() {
    if (borrowed()) reallocate(std::max<std::size_t>(size_, 1));
    return own_;
}

void ByteStorage::trim() noexcept {
    if (owner_ || capacity_ - size_ <= std::max<std::size_t>(4096, size_ / 8)) return;
    if (size_ == 0) {
        std::free(own_);
        own_ = nullptr;
        data_ = nullptr;
        capacity_ = 0;
        return;
    }
    // Shrinking never moves large blocks, so this costs no copy.
    if (char* p = static_cast<char*>(std::realloc(own_, size_))) {
        own_ = p;
        data_ = p;
        capacity_ = size_;
    }
}

} // namespace textconv
