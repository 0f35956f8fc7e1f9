// The window's choice of status service, from the user's settings file:
//
//     [snippets]
//     service=classic|alicdn
//     site=cntaobao|cnalichn
//
// read once at start-up. The window's layout has no room for the choice, and
// most users never need it.
#pragma once

#include "core/service_settings.h"

#include <QString>

namespace app {

// Zembrolt/zembrolt.conf in the user's configuration folder ($XDG_CONFIG_HOME,
// else ~/.config), as QSettings places it: the name only, the file untouched.
QString userSettingsPath();

// The profile the settings file at `path` picks: opened here, without
// waiting; read by core/settings_file.h. A missing file or a missing key leaves that part of `defaults`.
// A file that cannot be read (a folder, a named pipe), a line that is no
// setting, or a value that names nothing, gives all of `defaults` and a
// warning: half of a choice could name the right service for the wrong site.
core::SettingsChoice readSnippetSettings(const QString& path, const snippets::ServiceProfile& defaults);

} // namespace app
