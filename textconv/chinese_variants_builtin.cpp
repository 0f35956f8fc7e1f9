// The simplified/traditional dictionaries on Windows: OpenCC's, compiled in.
#include "textconv/builtin_variant_dictionaries.h"

namespace textconv {

std::unique_ptr<VariantDictionaries> platformVariantDictionaries(VariantDirection direction) {
    return builtInVariantDictionaries(direction);
}

} // namespace textconv
