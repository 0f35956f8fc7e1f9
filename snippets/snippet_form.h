// A snippet with everything but the account filled in: the fixed text
// before, between and after the places the encoded account goes. The
// generator writes each kind of snippet as such a form (snippet_generator.h);
// a single snippet and every line of a batch are then the form filled in.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace snippets {

// Where a form writes: room for n bytes, then how many of them were written.
class SnippetSink {
public:
    virtual ~SnippetSink() = default;
    virtual char* room(std::size_t n) = 0;
    virtual void commit(std::size_t n) = 0;
};

class SnippetForm {
public:
    // `pieces` stand before, between and after the account's places: one
    // more piece than places.
    explicit SnippetForm(std::vector<std::string> pieces);
    // A copy takes the pieces; its room for encoding is its own.
    SnippetForm(const SnippetForm& other) : pieces_(other.pieces_) {}
    SnippetForm& operator=(const SnippetForm& other) {
        pieces_ = other.pieces_;
        return *this;
    }
    SnippetForm(SnippetForm&&) noexcept = default;
    SnippetForm& operator=(SnippetForm&&) noexcept = default;

    // The snippet of an account (UTF-8).
    std::string make(std::string_view account);
    // The same, written into `out`. An account of any length is encoded a
    // stretch at a time, so the memory used does not grow with it.
    void write(std::string_view account, SnippetSink& out);

    // The most room write() asks for at once.
    static std::size_t largestRoom();

private:
    std::vector<std::string> pieces_;
    std::unique_ptr<char[]> encoded_; // room for one stretch of the account, encoded
};

} // namespace snippets
