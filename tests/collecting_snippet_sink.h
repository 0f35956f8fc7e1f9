#pragma once
// Collects what a snippet form writes, in parts as small as it asks for, and
// keeps the largest room it asked for: a batch's output buffer is sized by
// SnippetForm::largestRoom(), so no request may exceed it.
#include "snippets/snippet_form.h"

#include <algorithm>
#include <cstddef>
#include <string>

class CollectingSnippetSink : public snippets::SnippetSink {
public:
    char* room(std::size_t n) override {
        largestAsked = std::max(largestAsked, n);
        buffer_.resize(n);
        return buffer_.data();
    }
    void commit(std::size_t n) override { text.append(buffer_.data(), n); }

    std::string text;
    std::size_t largestAsked = 0;

private:
    std::string buffer_;
};
