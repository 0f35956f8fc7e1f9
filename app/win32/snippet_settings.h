// The window's settings file on Windows: %APPDATA%\Zembrolt\zembrolt.conf,
// read by the same rules as on Linux (core/service_settings.h).
#pragma once

#include "core/service_settings.h"

#include <string>

namespace app {

// The file's path in the user's roaming application data; empty when Windows
// names no such folder.
std::wstring userSettingsPath();

// The profile the file at `path` picks: opened here, without waiting; read
// by core/settings_file.h. No path (no such folder) gives `defaults`.
core::SettingsChoice readSnippetSettings(const std::wstring& path, const snippets::ServiceProfile& defaults);

} // namespace app
