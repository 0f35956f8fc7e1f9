// OpenCC's simplified/traditional dictionaries as data, read from the
// dictionaries the Linux build maps with when the program is built
// (make_variant_data.cpp writes variant_data.cpp). Each is one line per
// entry, "key TAB value LF", in UTF-8, sorted by the key's bytes; the value is
// the entry's first (OpenCC's default) counterpart.
#pragma once

#include <string_view>

namespace textconv::variant_data {

// OpenCC's s2t chain: phrases first, then single characters.
extern const std::string_view kSimplifiedToTraditionalPhrases;
extern const std::string_view kSimplifiedToTraditionalCharacters;
// OpenCC's t2s chain.
extern const std::string_view kTraditionalToSimplifiedPhrases;
extern const std::string_view kTraditionalToSimplifiedCharacters;

} // namespace textconv::variant_data
