// Base64 encoding and decoding.
#include "textconv/gbk_chars.h"
#include "textconv/message_pump.h"
#include "textconv/text_converter.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace textconv {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A byte's value in the alphabet, or -1.
constexpr std::array<signed char, 256> kValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return values;
}();

// Spaces go first, then full-width spaces (A1 A1), then CR LF pairs, so a
// pair that a removed space held apart goes too. A1 A1 counts only where it is
// a character of its own: in B0 A1 A1 B0 the A1 bytes belong to two other
// characters and stay. Returns nothing when there is nothing to remove.
std::optional<std::string> withoutBlanks(std::string_view s) {
    // Clean Base64 holds none of these bytes; most texts end the work here.
    if (std::none_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\xA1' || c == '\r'; }))
        return std::nullopt;
    // A space is never part of a double-byte character: trail bytes start at 0x40.
    std::string spaced;
    spaced.reserve(s.size());
    std::copy_if(s.begin(), s.end(), std::back_inserter(spaced), [](char c) { return c != ' '; });

    std::string wide;
    wide.reserve(spaced.size());
    for (std::size_t pos = 0; pos < spaced.size();) {
        const std::size_t length = gbk::charLength(spaced, pos);
        const std::string_view c = std::string_view(spaced).substr(pos, length);
        if (c != "\xA1\xA1") wide.append(c);
        pos += length;
    }
    std::string out;
    out.reserve(wide.size());
    for (std::size_t pos = 0; pos < wide.size();) {
        if (wide.compare(pos, 2, "\r\n") == 0) {
            pos += 2;
        } else {
            out.push_back(wide[pos]);
            ++pos;
        }
    }
    if (out.size() == s.size()) return std::nullopt;
    return out;
}

} // namespace

Text TextConverter::Base64Encode(Bytes& data) const {
    if (data.empty()) return {};
    const std::size_t rest = data.size() % 3;
    if (rest > 0) data.mutableStr().append(3 - rest, '\0');

    const std::string_view d = data.view();
    std::string out(d.size() / 3 * 4, '\0');
    for (std::size_t i = 0, o = 0; i < d.size(); i += 3, o += 4) {
        const auto b1 = static_cast<unsigned char>(d[i]);
        const auto b2 = static_cast<unsigned char>(d[i + 1]);
        const auto b3 = static_cast<unsigned char>(d[i + 2]);
        out[o] = kAlphabet[b1 >> 2];
        out[o + 1] = kAlphabet[(b1 & 3) << 4 | b2 >> 4];
        out[o + 2] = kAlphabet[(b2 & 15) << 2 | b3 >> 6];
        out[o + 3] = kAlphabet[b3 & 63];
    }
    if (rest == 1) out.replace(out.size() - 2, 2, "==");
    if (rest == 2) out.back() = '=';
    return Text(out);
}

Bytes TextConverter::Base64Decode(Text& text) const {
    if (std::optional<std::string> cleaned = withoutBlanks(text.view())) text = Text(*cleaned);

    const std::string_view s = text.view();
    const std::size_t groups = s.size() / 4 + (s.size() % 4 != 0 ? 1 : 0);
    std::string out(groups * 3, '\0');
    // The four values of the current group live for the whole call: a group
    // that stops early keeps the previous group's values after its stop.
    unsigned char v[4] = {0, 0, 0, 0};
    int stoppedAt = 0; // 1-based position of the stop in the last group, 0: none
    const MessagePump pump = messagePump();

    for (std::size_t g = 0; g < groups; ++g) {
        stoppedAt = 0;
        for (int c = 0; c < 4; ++c) {
            const std::size_t pos = g * 4 + static_cast<std::size_t>(c);
            if (pos >= s.size()) { // the empty character past the end: value 0
                v[c] = 0;
                continue;
            }
            const auto x = static_cast<unsigned char>(s[pos]);
            if (kValues[x] < 0) { // "=", a stray line break, any other byte
                v[c] = x;
                stoppedAt = c + 1;
                break;
            }
            v[c] = static_cast<unsigned char>(kValues[x]);
        }
        out[g * 3] = static_cast<char>(v[0] << 2 | v[1] >> 4);
        out[g * 3 + 1] = static_cast<char>(v[1] << 4 | v[2] >> 2);
        out[g * 3 + 2] = static_cast<char>(v[2] << 6 | v[3]);
        if (pump) pump(g);
    }
    // Only the last group's stop trims the output, and possibly into the
    // group before it ("TWFu=" keeps two bytes).
    if (stoppedAt > 0) out.resize(out.size() - std::min<std::size_t>(5 - stoppedAt, out.size()));
    return Bytes(std::move(out));
}

} // namespace textconv
