#include "ui/gif_delays.h"

#include <cstdint>

namespace ui {
namespace {

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool ok() const { return ok_; }
    std::uint8_t byte() {
        if (pos_ >= data_.size()) {
            ok_ = false;
            return 0;
        }
        return static_cast<std::uint8_t>(data_[pos_++]);
    }
    void skip(std::size_t n) {
        if (data_.size() - pos_ < n) ok_ = false;
        pos_ = ok_ ? pos_ + n : data_.size();
    }
    // A chain of data sub-blocks ended by an empty one.
    void skipSubBlocks() {
        for (std::uint8_t n = byte(); ok_ && n != 0; n = byte()) skip(n);
    }
    void skipColourTable(std::uint8_t packed) {
        if (packed & 0x80) skip(3u << ((packed & 0x07) + 1));
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace

std::optional<std::vector<int>> gifFrameDelays(std::string_view gif) {
    if (gif.substr(0, 3) != "GIF") return std::nullopt;
    Reader r(gif);
    r.skip(6 + 4); // signature, version, screen width and height
    const std::uint8_t screenPacked = r.byte();
    r.skip(2);
    r.skipColourTable(screenPacked);

    std::vector<int> delays;
    int pendingDelay = 0;
    while (r.ok()) {
        const std::uint8_t introducer = r.byte();
        if (introducer == 0x3B) return delays; // trailer
        if (introducer == 0x21) {
            const std::uint8_t label = r.byte();
            if (label == 0xF9) {
                const std::uint8_t size = r.byte();
                r.byte(); // packed fields
                pendingDelay = r.byte();
                pendingDelay |= r.byte() << 8;
                r.skip(size >= 3 ? size - 3u : 0u);
            }
            r.skipSubBlocks();
        } else if (introducer == 0x2C) {
            r.skip(8); // position and size
            r.skipColourTable(r.byte());
            r.byte(); // LZW minimum code size
            r.skipSubBlocks();
            if (!r.ok()) break;
            delays.push_back(pendingDelay);
            pendingDelay = 0;
        } else {
            break;
        }
    }
    // A file cut short still tells the delays of the frames it holds.
    return delays.empty() ? std::nullopt : std::optional(delays);
}

} // namespace ui
