// The window's choice of status service from the user's settings file, the
// same on every platform:
//
//     [snippets]
//     service=classic|alicdn
//     site=cntaobao|cnalichn
//
// The file is read in settings_file.h; how its bytes read as settings, what
// the values mean, and what the user is told about a bad one, is decided
// here, once.
#pragma once

#include "snippets/service_profile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A settings file larger than this is no settings file.
inline constexpr std::size_t kMaxSettingsFile = std::size_t{16} << 20;

// What a settings file holds, as its reader found it. Values are UTF-8.
struct ServiceSettings {
    bool readable = true;    // false: the file is there but cannot be read
    std::size_t badLine = 0; // the first line that is no setting (from 1); 0: none
    std::optional<std::string> service;
    std::optional<std::string> site;
};

// The settings in a file's bytes. The file is UTF-8 (or UTF-16LE after its
// byte order mark, as Notepad may save it). Each line is a [section], a
// key=value, a comment starting with ; or #, or empty; spaces around names
// and values do not count, nor does a pair of double quotes around a value.
// Section and key names compare without regard to ASCII case, values
// exactly. The first value of a key counts; keys other than the two are
// ignored, and so are other sections.
ServiceSettings parseServiceSettings(std::string_view bytes);

// The profile the settings pick, and what the user must be told about them.
struct SettingsChoice {
    snippets::ServiceProfile profile;
    // One line without its end, for standard error and the window alike;
    // empty when all is well.
    std::string warning;
};

// A missing key leaves that part of `defaults`. A file that cannot be read,
// a line that is no setting, or a value that names nothing, gives all of
// `defaults` and a warning naming `path`: half of a choice could name the
// right service for the wrong site.
SettingsChoice profileFromSettings(const ServiceSettings& settings, std::string_view path,
                                   const snippets::ServiceProfile& defaults);

} // namespace core
