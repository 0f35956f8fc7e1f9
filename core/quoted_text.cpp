#include "core/quoted_text.h"

#include "textconv/unicode.h"

#include <cstdio>
#include <deque>

namespace core {
namespace {

// Length of the character at the front of `rest` as it is written out: a
// printable ASCII character or a well-formed UTF-8 sequence stands as it is
// (its length), anything else is one escaped byte (0).
std::size_t wellFormedLength(std::string_view rest) {
    const auto c = static_cast<unsigned char>(rest.front());
    if (c < 0x80) return c >= 0x20 && c < 0x7F ? 1 : 0;
    return textconv::unicode::characterLength(rest);
}

} // namespace

std::string quoted(std::string_view input, std::size_t limit) {
    // One pass that keeps the head and the last `tailKeep` characters; the
    // input is never copied or escaped as a whole.
    const std::size_t headKeep = limit / 2;
    const std::size_t tailKeep = limit > 0 ? limit - headKeep - 1 : 0;
    std::string head;
    std::deque<std::string> tail;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < input.size();) {
        const std::size_t length = wellFormedLength(input.substr(i));
        std::string piece;
        if (length > 0) {
            piece.assign(input.substr(i, length));
            i += length;
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(input[i]));
            piece = buf;
            ++i;
        }
        ++characters;
        if (characters <= headKeep) {
            head += piece;
        } else {
            tail.push_back(std::move(piece));
            if (tail.size() > limit - headKeep) tail.pop_front();
        }
    }
    if (characters > limit) {
        while (tail.size() > tailKeep) tail.pop_front();
        head += "…";
    }
    for (const std::string& piece : tail) head += piece;
    return head;
}

} // namespace core
