// The window's choice of status service from the user's settings file, the
// same on every platform:
//
//     [snippets]
//     service=classic|alicdn
//     site=cntaobao|cnalichn
//
// Each platform reads the file its own way (app/); what the values mean, and
// what the user is told about a bad one, is decided here.
#pragma once

#include "snippets/service_profile.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace core {

// What a settings file holds, as its reader found it. Values are UTF-8.
struct ServiceSettings {
    bool readable = true; // false: the file is there but cannot be read
    std::optional<std::string> service;
    std::optional<std::string> site;
};

// The profile the settings pick. A missing key leaves that part of
// `defaults`. A file that cannot be read, or a value that names nothing,
// gives all of `defaults` and one line on `warnings` naming `path`: half of
// a choice could name the right service for the wrong site.
snippets::ServiceProfile profileFromSettings(const ServiceSettings& settings, std::string_view path,
                                             const snippets::ServiceProfile& defaults, std::ostream& warnings);

} // namespace core
