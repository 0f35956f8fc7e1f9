// Base64 encoding and decoding, table-driven.
#include "textconv/gbk_chars.h"
#include "textconv/simd/kernels.h"
#include "textconv/simd/sse2_steps.h"
#include "textconv/text_converter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace textconv {
namespace {

using Byte = unsigned char;

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A byte's value in the alphabet, or -1.
constexpr std::array<signed char, 256> kValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return values;
}();

// Twelve bits to their two characters: three bytes are two lookups.
constexpr std::array<std::array<char, 2>, 4096> kCharPairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return pairs;
}();

// For the character at position k of a group: its value's share of the
// group's three bytes, first byte lowest; bit 24 marks a byte outside the
// alphabet, so one test over the four shares finds any of them.
constexpr std::uint32_t kOutside = 1u << 24;
constexpr std::array<std::array<std::uint32_t, 256>, 4> kShares = [] {
    std::array<std::array<std::uint32_t, 256>, 4> shares{};
    for (std::size_t c = 0; c < 256; ++c) {
        const int v = kValues[c];
        if (v < 0) {
            for (auto& share : shares) share[c] = kOutside;
            continue;
        }
        const auto u = static_cast<std::uint32_t>(v);
        shares[0][c] = u << 2;
        shares[1][c] = u >> 4 | (u & 0xF) << 12;
        shares[2][c] = (u >> 2) << 8 | (u & 3) << 22;
        shares[3][c] = u << 16;
    }
    return shares;
}();

std::uint64_t repeated(Byte b) { return 0x0101010101010101u * b; }

bool hasByte(std::uint64_t w, Byte b) {
    const std::uint64_t x = w ^ repeated(b);
    return ((x - repeated(1)) & ~x & repeated(0x80)) != 0;
}

// Whether the text holds a space, a byte of a full-width space or a carriage
// return; clean Base64 holds none, and most texts end the work here.
bool mayHoldBlanks(std::string_view s) {
    const auto* p = reinterpret_cast<const Byte*>(s.data());
    std::size_t i = 0;
    if (simd::blocksHoldAnyOf(p, s.size(), i, ' ', 0xA1, '\r')) return true;
    for (; s.size() - i >= 8; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (hasByte(w, ' ') || hasByte(w, 0xA1) || hasByte(w, '\r')) return true;
    }
    return std::any_of(p + i, p + s.size(), [](Byte c) { return c == ' ' || c == 0xA1 || c == '\r'; });
}

// Spaces go first, then full-width spaces (A1 A1), then CR LF pairs, so a
// pair that a removed space held apart goes too. A1 A1 counts only where it is
// a character of its own: in B0 A1 A1 B0 the A1 bytes belong to two other
// characters and stay. All in place, each step one pass.
void removeBlanks(Text& text) {
    if (!mayHoldBlanks(text.view())) return;
    ByteStorage bytes = std::move(text).release();
    char* d = bytes.data();
    std::size_t n = static_cast<std::size_t>(std::remove(d, d + bytes.size(), ' ') - d);

    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < n;) {
        const std::size_t length = gbk::charLength(std::string_view(d, n), pos);
        if (!(length == 2 && d[pos] == '\xA1' && d[pos + 1] == '\xA1')) {
            for (std::size_t k = 0; k < length; ++k) d[kept++] = d[pos + k];
        }
        pos += length;
    }
    n = kept;

    kept = 0;
    for (std::size_t pos = 0; pos < n;) {
        if (pos + 1 < n && d[pos] == '\r' && d[pos + 1] == '\n') {
            pos += 2;
        } else {
            d[kept++] = d[pos++];
        }
    }
    bytes.truncate(kept);
    text = Text(std::move(bytes));
}

// Decodes groups by the rules for malformed input: a group's four values live
// on into the next group, and a group stops at its first byte outside the
// alphabet, which leaves its own byte value there.
class GroupDecoder {
public:
    GroupDecoder(std::string_view text, char* out)
        : s_(reinterpret_cast<const Byte*>(text.data())), length_(text.size()), out_(reinterpret_cast<Byte*>(out)),
          blocks_(simd::kernels().base64Decode) {}

    // Groups [first, end).
    void decode(std::size_t first, std::size_t end) {
        std::size_t g = first;
        while (g < end) {
            // Whole groups of alphabet characters, the common case.
            const std::size_t fastStart = g;
            const std::size_t wholeEnd = std::min(end, length_ / 4);
            if (blocks_ && wholeEnd > g)
                g = static_cast<std::size_t>(blocks_(s_ + 4 * g, s_ + 4 * wholeEnd, out_ + 3 * g) - s_) / 4;
            // Two groups a round, one test for both; each group's three bytes
            // go out as four (the fourth is zero, and the next store covers
            // it), so the output has one byte of room past its end.
            for (; wholeEnd - g >= 2; g += 2) {
                const std::uint32_t x = shares(s_ + 4 * g), y = shares(s_ + 4 * g + 4);
                if ((x | y) & kOutside) break;
                put(out_ + 3 * g, x);
                put(out_ + 3 * g + 3, y);
            }
            for (; g < wholeEnd; ++g) {
                const std::uint32_t x = shares(s_ + 4 * g);
                if (x & kOutside) break;
                put(out_ + 3 * g, x);
            }
            if (g > fastStart) {
                stoppedAt_ = 0;
                lastFast_ = g - 1;
            }
            if (g < end) slowGroup(g++);
        }
    }

    // The four characters' shares of a group's bytes, little-endian: the
    // first byte lowest.
    static std::uint32_t shares(const Byte* in) {
        return kShares[0][in[0]] | kShares[1][in[1]] | kShares[2][in[2]] | kShares[3][in[3]];
    }

    // A group's three bytes and a fourth, zero byte: one store where the
    // processor's byte order allows.
    static void put(Byte* o, std::uint32_t x) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(o, &x, 4);
        } else {
            o[0] = static_cast<Byte>(x);
            o[1] = static_cast<Byte>(x >> 8);
            o[2] = static_cast<Byte>(x >> 16);
            o[3] = 0;
        }
    }

    // 1-based position where the last group decoded stopped; 0: it did not.
    int stoppedAt() const { return stoppedAt_; }

private:
    void slowGroup(std::size_t g) {
        // A group after a whole one starts from that group's values.
        if (g > 0 && lastFast_ == g - 1)
            for (int c = 0; c < 4; ++c) v_[c] = static_cast<Byte>(kValues[s_[4 * (g - 1) + static_cast<std::size_t>(c)]]);
        stoppedAt_ = 0;
        for (int c = 0; c < 4; ++c) {
            const std::size_t pos = g * 4 + static_cast<std::size_t>(c);
            if (pos >= length_) { // the empty character past the end: value 0
                v_[c] = 0;
                continue;
            }
            const Byte x = s_[pos];
            if (kValues[x] < 0) { // "=", a stray line break, any other byte
                v_[c] = x;
                stoppedAt_ = c + 1;
                break;
            }
            v_[c] = static_cast<Byte>(kValues[x]);
        }
        Byte* o = out_ + 3 * g;
        o[0] = static_cast<Byte>(v_[0] << 2 | v_[1] >> 4);
        o[1] = static_cast<Byte>(v_[1] << 4 | v_[2] >> 2);
        o[2] = static_cast<Byte>(v_[2] << 6 | v_[3]);
    }

    const Byte* s_;
    std::size_t length_;
    Byte* out_;
    const Byte* (*blocks_)(const Byte*, const Byte*, Byte*); // whole blocks of groups, where the processor can
    // The four values of the current group live for the whole call.
    Byte v_[4] = {0, 0, 0, 0};
    int stoppedAt_ = 0;
    std::size_t lastFast_ = static_cast<std::size_t>(-1); // the last group decoded whole
};

} // namespace

Text TextConverter::Base64Encode(Bytes& data) const {
    if (data.empty()) return {};
    const std::size_t rest = data.size() % 3;
    if (rest > 0) {
        ByteStorage& storage = data.storage();
        std::memset(storage.room(3 - rest), 0, 3 - rest);
        storage.commit(3 - rest);
    }
    const std::string_view d = data.view();
    const std::size_t length = d.size() / 3 * 4;
    return Text(ByteStorage::written(length, [&](char* out) {
        const auto* in = reinterpret_cast<const Byte*>(d.data());
        std::size_t i = 0, o = 0;
        if (const auto blocks = simd::kernels().base64Encode) {
            i = static_cast<std::size_t>(blocks(in, in + d.size(), out) - in);
            o = i / 3 * 4;
        }
        for (; i < d.size(); i += 3, o += 4) {
            const std::uint32_t n = static_cast<std::uint32_t>(in[i]) << 16 | in[i + 1] << 8 | in[i + 2];
            std::memcpy(out + o, kCharPairs[n >> 12].data(), 2);
            std::memcpy(out + o + 2, kCharPairs[n & 0xFFF].data(), 2);
        }
        if (rest == 1) out[length - 2] = '=';
        if (rest >= 1) out[length - 1] = '=';
        return length;
    }));
}

Bytes TextConverter::Base64Decode(Text& text) const {
    removeBlanks(text);
    const std::string_view s = text.view();
    const std::size_t groups = s.size() / 4 + (s.size() % 4 != 0 ? 1 : 0);
    return Bytes(ByteStorage::written(groups * 3 + 1, [&](char* out) { // + 1: see GroupDecoder
        GroupDecoder decoder(s, out);
        decoder.decode(0, groups);
        // Only the last group's stop trims the output, and possibly into the
        // group before it ("TWFu=" keeps two bytes).
        const std::size_t size = groups * 3;
        return size - std::min<std::size_t>(decoder.stoppedAt() > 0 ? 5 - decoder.stoppedAt() : 0, size);
    }));
}

} // namespace textconv
