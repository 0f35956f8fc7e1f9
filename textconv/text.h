// The two value types every converter operation speaks.
//
// Text  - bytes in code page 936 (GBK) that end where a C string would end:
//         it never holds a zero byte. Lengths and positions count bytes.
// Bytes - any bytes, zero bytes included, with an explicit length.
//
// They are distinct types on purpose: handing UTF-16 data where a GBK text is
// expected, or the reverse, must not compile.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <initializer_list>

namespace textconv {

class Text {
public:
    Text() = default;
    // A text ends at its first zero byte, as the system's texts always do.
    explicit Text(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find('\0'))) {}
    explicit Text(const char* bytes) : Text(std::string_view(bytes ? bytes : "")) {}

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const std::string& str() const { return bytes_; }
    std::string_view view() const { return bytes_; }
    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }

    friend bool operator==(const Text&, const Text&) = default;
    friend auto operator<=>(const Text&, const Text&) = default;

private:
    std::string bytes_;
};

class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::string bytes) : bytes_(std::move(bytes)) {}
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    Bytes(std::initializer_list<std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    const std::string& str() const { return bytes_; }
    std::string_view view() const { return bytes_; }
    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
    // Only the operations that write their argument back use this.
    std::string& mutableStr() { return bytes_; }

    friend bool operator==(const Bytes&, const Bytes&) = default;

private:
    std::string bytes_;
};

} // namespace textconv
