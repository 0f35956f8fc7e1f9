// OpenCC's library as the dictionaries of a simplified/traditional map
// (chinese_variants.h): the Linux build's, loaded when the first map is
// made, not with the program. Only these two operations need it, and loading
// it (with the dictionary reader it brings) would cost every other run of the
// command line.
#pragma once

#include "textconv/chinese_variants.h"

#include <memory>
#include <string>

namespace textconv {

// The dictionaries an OpenCC configuration names; null when the configuration
// (or OpenCC's library) cannot be loaded.
std::unique_ptr<VariantDictionaries> openccDictionaries(const std::string& configFile);

} // namespace textconv
