// Simplified/traditional Chinese mapping, on OpenCC's dictionaries.
//
// OpenCC chooses by phrase where a character alone is ambiguous (后来 -> 後來,
// 皇后 -> 皇后). The mapping is kept inside code page 936: a character whose
// counterpart the code page lacks stays as it is, rather than becoming "?".
//
// The dictionaries are the platform's: on Linux OpenCC's library, loaded
// when the first map is made (opencc_dictionaries.h); on Windows OpenCC's
// dictionaries compiled into the program with a matcher of their own
// (builtin_variant_dictionaries.h). The rules around them (stretches, the
// code page, the length) are this file's, the same everywhere.
#pragma once

#include "textconv/text.h"

#include <memory>
#include <string>
#include <string_view>

namespace textconv {

// What maps UTF-8 text character by character or phrase by phrase. Its
// input holds no ASCII but line breaks; map() may run on two threads at once.
class VariantDictionaries {
public:
    virtual ~VariantDictionaries() = default;
    // `utf8` mapped, into `out`.
    virtual void map(std::string_view utf8, std::string& out) const = 0;
};

enum class VariantDirection { SimplifiedToTraditional, TraditionalToSimplified };

// The platform's dictionaries for `direction`; null when they cannot be had.
std::unique_ptr<VariantDictionaries> platformVariantDictionaries(VariantDirection direction);

class ChineseVariantMap {
public:
    // A map on `dictionaries`; without them (null) a map that changes nothing.
    explicit ChineseVariantMap(std::unique_ptr<VariantDictionaries> dictionaries);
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
    std::unique_ptr<VariantDictionaries> dictionaries_;
};

} // namespace textconv
