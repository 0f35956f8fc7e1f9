// builtInCharset() (charset_names.h), on the names read from ICU at build time.
#include "textconv/charset_names.h"
#include "textconv/cp936_data.h"

#include <algorithm>

namespace textconv::codepage {
namespace {

// The caller passes `loose` already folded by looseCharsetName; only the aliases are folded here,
// one by one until the first match.
bool anyAliasMatches(const char* const* aliases, std::size_t count, const std::string& loose) {
    return std::any_of(aliases, aliases + count, [&](const char* alias) { return looseCharsetName(alias) == loose; });
}

} // namespace

BuiltInCharset builtInCharset(std::string_view name) {
    if (!isPlainCharsetName(name)) return BuiltInCharset::None;
    const std::string_view windows = windowsCharsetIcuName(name);
    // A name with a Windows mapping is settled here and never reaches the alias lists, so one
    // mapped to anything but windows-936-2000 gives None even where an alias would match.
    if (!windows.empty()) return windows == "windows-936-2000" ? BuiltInCharset::Cp936 : BuiltInCharset::None;
    const std::string loose = looseCharsetName(name);
    if (anyAliasMatches(data::kCp936Aliases, data::kCp936AliasCount, loose)) return BuiltInCharset::Cp936;
    if (anyAliasMatches(data::kUtf8Aliases, data::kUtf8AliasCount, loose)) return BuiltInCharset::Utf8;
    return BuiltInCharset::None;
}

} // namespace textconv::codepage
