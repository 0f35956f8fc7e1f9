#include "core/settings_file.h"

#include <string>

namespace core {
namespace {

// The file's bytes, one past the bound at most; nullopt when it cannot be
// read whole.
std::optional<std::string> boundedBytes(SettingsFileReader& file) {
    // One byte past the bound tells a file at the bound from a larger one.
    std::string bytes(kMaxSettingsFile + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::optional<std::size_t> n = file.read(bytes.data() + got, bytes.size() - got);
        if (!n) return std::nullopt;
        if (*n == 0) break;
        got += *n;
    }
    if (got > kMaxSettingsFile) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

} // namespace

SettingsChoice readSettingsFile(const SettingsFileOpener& open, std::string_view path,
                                const snippets::ServiceProfile& defaults) {
    const SettingsFileOpening opening = open();
    if (!opening.exists) return {defaults, ""};
    ServiceSettings settings;
    settings.readable = false;
    const std::optional<std::string> bytes = opening.file ? boundedBytes(*opening.file) : std::nullopt;
    if (bytes) settings = parseServiceSettings(*bytes);
    return profileFromSettings(settings, path, defaults);
}

} // namespace core
