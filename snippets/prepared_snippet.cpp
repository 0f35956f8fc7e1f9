#include "snippets/prepared_snippet.h"

#include "snippets/snippet_generator.h"
#include "textconv/codepage.h"
#include "textconv/utf8_text.h"
#include "textconv/utf_bytes.h"

#include <algorithm>
#include <cstring>

namespace snippets {
namespace {

using textconv::utf::kSlack;

// An account is encoded a stretch of at most this many UTF-8 bytes at a
// time, cut between characters.
constexpr std::size_t kStretch = std::size_t{16} << 10;

// Room for each step of a stretch: code page 936 takes at most a byte per
// UTF-8 byte, its UTF-8 at most three per byte, and an escape three per byte.
constexpr std::size_t kCp936Room = kStretch + kSlack;
constexpr std::size_t kUtf8Room = 3 * kCp936Room + kSlack;
constexpr std::size_t kEncodedRoom = 3 * kUtf8Room + 1;

// Pieces are written in parts of at most this size.
constexpr std::size_t kPiecePart = kEncodedRoom;

// Accounts to read the pieces off: they differ in one letter, and each
// letter is its own encoding. The third, of another length, with bytes that
// are escaped and characters outside ASCII, checks them.
constexpr std::string_view kFirst = "a", kSecond = "b";
constexpr std::string_view kCheck = "Zz 9\xE4\xB8\xAD~\xC3\xA9";

void put(SnippetSink& out, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kPiecePart);
        std::memcpy(out.room(n), bytes.data(), n);
        out.commit(n);
        bytes.remove_prefix(n);
    }
}

// Collects what is written, for the check.
class StringSink : public SnippetSink {
public:
    char* room(std::size_t n) override {
        text.resize(used + n);
        return text.data() + used;
    }
    void commit(std::size_t n) override {
        used += n;
        text.resize(used);
    }
    std::string text;
    std::size_t used = 0;
};

} // namespace

std::optional<PreparedSnippet> PreparedSnippet::prepare(const Make& make) {
    const std::string first = make(kFirst), second = make(kSecond);
    if (first.size() != second.size()) return std::nullopt;
    PreparedSnippet prepared;
    std::string piece;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i] == second[i]) {
            piece.push_back(first[i]);
            continue;
        }
        if (first[i] != kFirst[0] || second[i] != kSecond[0]) return std::nullopt;
        prepared.pieces_.push_back(std::move(piece));
        piece.clear();
    }
    prepared.pieces_.push_back(std::move(piece));
    prepared.cp936_.resize(kCp936Room);
    prepared.utf8_.resize(kUtf8Room);
    prepared.encoded_.resize(kEncodedRoom);

    StringSink check;
    prepared.write(kCheck, check);
    if (check.text != make(kCheck)) return std::nullopt;
    return prepared;
}

std::size_t PreparedSnippet::largestRoom() { return kEncodedRoom; }

std::string_view PreparedSnippet::encode(std::string_view utf8) {
    // As the generator takes it: the UTF-8 line becomes a code page 936 text,
    // whose UTF-8 is percent-escaped.
    const std::size_t cp936 = textconv::codepage::utf8ToCp936(utf8, cp936_.data(), textconv::codepage::Marks::Keep);
    const std::size_t back = textconv::codepage::cp936ToUtf8(std::string_view(cp936_.data(), cp936), utf8_.data());
    const std::size_t n =
        textconv::percentEscape(std::string_view(utf8_.data(), back), accountKeptBytes(), encoded_.data());
    return std::string_view(encoded_.data(), n);
}

void PreparedSnippet::writeAccount(std::string_view utf8Account, SnippetSink& out) {
    while (!utf8Account.empty()) {
        const std::size_t n = textconv::utf8PieceLength(utf8Account, kStretch);
        put(out, encode(utf8Account.substr(0, n)));
        utf8Account.remove_prefix(n);
    }
}

void PreparedSnippet::write(std::string_view utf8Account, SnippetSink& out) {
    const std::size_t places = pieces_.size() - 1;
    if (utf8Account.size() <= kStretch) {
        // Encoded once, put at every place.
        const std::string_view encoded = encode(utf8Account);
        for (std::size_t i = 0; i < places; ++i) {
            put(out, pieces_[i]);
            put(out, encoded);
        }
    } else {
        for (std::size_t i = 0; i < places; ++i) {
            put(out, pieces_[i]);
            writeAccount(utf8Account, out);
        }
    }
    put(out, pieces_.back());
}

} // namespace snippets
