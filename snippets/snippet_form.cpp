#include "snippets/snippet_form.h"

#include "snippets/snippet_generator.h"
#include "textconv/percent_escape.h"

#include <algorithm>
#include <cstring>

namespace snippets {
namespace {

// An account is encoded a stretch of at most this many bytes at a time. The
// encoding escapes byte by byte, so a stretch may end anywhere.
constexpr std::size_t kStretch = std::size_t{16} << 10;
// An escape takes three bytes for one, and the escaping loop a byte more.
constexpr std::size_t kEncodedRoom = 3 * kStretch + 1;

void put(SnippetSink& out, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kEncodedRoom);
        std::memcpy(out.room(n), bytes.data(), n);
        out.commit(n);
        bytes.remove_prefix(n);
    }
}

class StringSink : public SnippetSink {
public:
    explicit StringSink(std::string& text) : text_(text) {}
    char* room(std::size_t n) override {
        text_.resize(used_ + n);
        return text_.data() + used_;
    }
    void commit(std::size_t n) override {
        used_ += n;
        text_.resize(used_);
    }

private:
    std::string& text_;
    std::size_t used_ = 0;
};

} // namespace

SnippetForm::SnippetForm(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {
    if (pieces_.empty()) pieces_.emplace_back();
}

std::size_t SnippetForm::largestRoom() { return kEncodedRoom; }

std::string SnippetForm::make(std::string_view account) {
    std::string snippet;
    std::size_t size = 0;
    for (const std::string& piece : pieces_) size += piece.size();
    snippet.reserve(size + (pieces_.size() - 1) * 3 * account.size());
    StringSink sink(snippet);
    write(account, sink);
    return snippet;
}

void SnippetForm::write(std::string_view account, SnippetSink& out) {
    const std::size_t places = pieces_.size() - 1;
    // Uninitialised room: every byte read from it was written first.
    if (!encoded_) encoded_ = std::unique_ptr<char[]>(new char[kEncodedRoom]);
    const auto encode = [this](std::string_view stretch) {
        return std::string_view(encoded_.get(), textconv::percentEscape(stretch, accountKeptBytes(), encoded_.get()));
    };
    if (account.size() <= kStretch) {
        // Encoded once, put at every place.
        const std::string_view encoded = places > 0 ? encode(account) : std::string_view();
        for (std::size_t i = 0; i < places; ++i) {
            put(out, pieces_[i]);
            put(out, encoded);
        }
    } else {
        for (std::size_t i = 0; i < places; ++i) {
            put(out, pieces_[i]);
            for (std::string_view rest = account; !rest.empty(); rest.remove_prefix(std::min(rest.size(), kStretch)))
                put(out, encode(rest.substr(0, kStretch)));
        }
    }
    put(out, pieces_.back());
}

} // namespace snippets
