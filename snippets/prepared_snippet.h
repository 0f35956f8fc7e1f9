// A snippet with everything but the account filled in, made once for a
// batch of accounts: the fixed pieces of the generator's snippet and the
// places between them where the encoded account goes. A batch then writes
// each account's snippet without filling the template anew.
//
// The pieces are not built from the templates a second time: they are read
// off two snippets the generator itself made, for two accounts that differ
// in one letter, and checked against a third. The generator stays the one
// definition of a snippet; a test and the fuzzer hold the two byte-identical.
#pragma once

#include "textconv/percent_escape.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snippets {

// Where a prepared snippet writes: room for n bytes, then how many of them
// were written.
class SnippetSink {
public:
    virtual ~SnippetSink() = default;
    virtual char* room(std::size_t n) = 0;
    virtual void commit(std::size_t n) = 0;
};

class PreparedSnippet {
public:
    // The generator's snippet for an account, both in UTF-8 as the command
    // line reads and prints them.
    using Make = std::function<std::string(std::string_view utf8Account)>;

    // The pieces of `make`'s snippets; nullopt when they are not fixed
    // pieces around the encoded account, and the caller has to ask the
    // generator for every account.
    static std::optional<PreparedSnippet> prepare(const Make& make);

    // Writes the snippet of an account, given as well-formed UTF-8 without a
    // zero byte, exactly as `make` gives it. An account of any length is
    // written in stretches: the memory used does not grow with it.
    void write(std::string_view utf8Account, SnippetSink& out);

    // The most room write() asks for at once.
    static std::size_t largestRoom();

private:
    PreparedSnippet() = default;
    // The encoded account, a stretch of it at a time, into the sink.
    void writeAccount(std::string_view utf8Account, SnippetSink& out);
    // The encoding of `utf8` (at most kStretch bytes) into encoded_.
    std::string_view encode(std::string_view utf8);

    std::vector<std::string> pieces_; // one more than the places for the account
    std::string cp936_;               // scratch for one stretch on its way
    std::string utf8_;
    std::string encoded_;
};

} // namespace snippets
