// The user's settings file read, the same on every platform: at most a
// settings file's worth of bytes, then what they pick (service_settings.h).
// Only opening the file belongs to the platform (app/): it must never wait,
// so that a named pipe in the file's place cannot keep the window from
// appearing, and it must tell no file from one that cannot be read.
#pragma once

#include "core/service_settings.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace core {

// A settings file the platform has opened for reading; closed when it goes.
class SettingsFileReader {
public:
    virtual ~SettingsFileReader() = default;
    // Up to `size` bytes into `into`: how many it read, 0 at the end of the
    // file, nullopt when reading failed.
    virtual std::optional<std::size_t> read(char* into, std::size_t size) = 0;
};

// What the platform found in the settings file's place.
struct SettingsFileOpening {
    // false: there is no file, and the defaults hold without a word.
    bool exists = false;
    // The file, open for reading; null when something is there that cannot
    // be read as a settings file (a folder, a named pipe, no permission).
    std::unique_ptr<SettingsFileReader> file;
};

// Opens the settings file without waiting.
using SettingsFileOpener = std::function<SettingsFileOpening()>;

// The profile the settings file picks (profileFromSettings decides, with
// `path` as its warnings name the file). A file larger than
// kMaxSettingsFile, or one that fails while it is read, cannot be read.
SettingsChoice readSettingsFile(const SettingsFileOpener& open, std::string_view path,
                                const snippets::ServiceProfile& defaults);

} // namespace core
