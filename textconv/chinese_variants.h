// Simplified/traditional Chinese mapping, on OpenCC's dictionaries.
//
// OpenCC chooses by phrase where a character alone is ambiguous (后来 -> 後來,
// 皇后 -> 皇后). The mapping is kept inside code page 936: a character whose
// counterpart the code page lacks stays as it is, rather than becoming "?".
//
// OpenCC's library is loaded when the first map is made, not with the
// program: only these two operations need it, and loading it (with the
// dictionary reader it brings) would cost every other run of the command line.
#pragma once

#include "textconv/text.h"

#include <string>

namespace textconv {

class ChineseVariantMap {
public:
    // Loads the OpenCC configuration and its dictionaries; a configuration
    // (or an OpenCC library) that cannot be loaded leaves a map that changes
    // nothing.
    explicit ChineseVariantMap(const std::string& configFile);
    ~ChineseVariantMap();
    ChineseVariantMap(const ChineseVariantMap&) = delete;
    ChineseVariantMap& operator=(const ChineseVariantMap&) = delete;

    bool loaded() const;
    // Maps code page 936 text and keeps its byte length: spaces fill what a
    // shorter mapping leaves, and a longer one is cut before the first
    // character that would not fit.
    Text mapKeepingLength(const Text& text) const;

    // The two maps the converter uses. Each loads at its first use, never at
    // start-up (the dictionaries take time and memory), and stays loaded for
    // the rest of the run; safe to call from any thread.
    static const ChineseVariantMap& simplifiedToTraditional();
    static const ChineseVariantMap& traditionalToSimplified();

private:
    void* handle_; // opencc_t, kept out of this header
};

} // namespace textconv
