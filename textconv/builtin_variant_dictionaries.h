// OpenCC's simplified/traditional dictionaries compiled into the program
// (variant_data.h), with a matcher that walks them as OpenCC's chain does:
// the text is cut into the longest phrases the phrase dictionary holds, from
// left to right, and what lies between them is mapped a character at a time,
// a phrase again where one starts, else a character of the character
// dictionary, else the character as it is. The Windows build maps with
// these; a test holds them to OpenCC's library on Linux.
#pragma once

#include "textconv/chinese_variants.h"

#include <memory>

namespace textconv {

std::unique_ptr<VariantDictionaries> builtInVariantDictionaries(VariantDirection direction);

} // namespace textconv
