// The two value types every converter operation speaks.
//
// Text  - bytes in code page 936 (GBK) that end where a C string would end:
//         it never holds a zero byte. Lengths and positions count bytes.
// Bytes - any bytes, zero bytes included, with an explicit length.
//
// They are distinct types on purpose: handing UTF-16 data where a GBK text is
// expected, or the reverse, must not compile. Both keep their bytes in a
// ByteStorage and take one by move, so results and large operands are never
// copied on their way in or out.
#pragma once

#include "textconv/byte_storage.h"

#include <cassert>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace textconv {

class Text {
public:
    Text() = default;
    // A text ends at its first zero byte: every operation and control reads
    // it only up to there, so nothing after it is kept.
    explicit Text(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find('\0'))) {}
    explicit Text(const char* bytes) : Text(std::string_view(bytes ? bytes : "")) {}
    explicit Text(ByteStorage&& bytes) : bytes_(std::move(bytes)) {
        const std::string_view v = bytes_.view();
        if (const void* zero = v.empty() ? nullptr : std::memchr(v.data(), 0, v.size()))
            bytes_.truncate(static_cast<std::size_t>(static_cast<const char*>(zero) - v.data()));
    }

    // Bytes from a writer that never writes a zero byte (it stops at a zero
    // character instead): a large result is not searched for one again.
    static Text fromZeroFreeBytes(ByteStorage&& bytes) {
        Text text;
        text.bytes_ = std::move(bytes);
        assert(text.bytes_.view().find('\0') == std::string_view::npos);
        return text;
    }

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.size() == 0; }
    std::string_view view() const { return bytes_.view(); }
    std::string str() const { return std::string(view()); }
    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(view()[i]); }
    // Hands the storage over, to be edited in place and made a text again.
    ByteStorage release() && { return std::move(bytes_); }

    friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
    // By compare(): not every standard library orders string views with <=>.
    friend std::strong_ordering operator<=>(const Text& a, const Text& b) { return a.view().compare(b.view()) <=> 0; }

private:
    ByteStorage bytes_;
};

class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    Bytes(std::initializer_list<std::uint8_t> bytes) {
        char* out = bytes_.room(bytes.size());
        for (std::uint8_t b : bytes) *out++ = static_cast<char>(b);
        bytes_.commit(bytes.size());
    }
    explicit Bytes(ByteStorage&& bytes) : bytes_(std::move(bytes)) {}

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.size() == 0; }
    std::string_view view() const { return bytes_.view(); }
    std::string str() const { return std::string(view()); }
    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(view()[i]); }
    // Only the operations that write their argument back use this.
    ByteStorage& storage() { return bytes_; }

    friend bool operator==(const Bytes& a, const Bytes& b) { return a.view() == b.view(); }

private:
    ByteStorage bytes_;
};

} // namespace textconv
