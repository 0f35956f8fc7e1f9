#include "core/service_settings.h"

#include <cstdio>

namespace core {
namespace {

// Text from the file as it may appear in the warning: control characters are
// written as \xNN, so the warning stays one line.
std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", byte);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

snippets::ServiceProfile profileFromSettings(const ServiceSettings& settings, std::string_view path,
                                             const snippets::ServiceProfile& defaults, std::ostream& warnings) {
    const std::string defaultsNamed = "the snippets name the defaults (service " +
                                      std::string(snippets::nameOf(defaults.service)) + ", site " +
                                      std::string(snippets::nameOf(defaults.site)) + ")";
    if (!settings.readable) {
        warnings << "zembrolt: cannot read the settings file " << printable(path) << "; " << defaultsNamed << '\n';
        return defaults;
    }

    snippets::ServiceProfile profile = defaults;
    std::string unknown;
    const auto pick = [&](const char* key, const auto& names, const std::optional<std::string>& value, auto& field) {
        if (!value) return;
        if (const auto named = snippets::valueNamed(names, *value)) {
            field = *named;
            return;
        }
        unknown += std::string(unknown.empty() ? "" : ", ") + key + "=" + printable(*value) + " (choose " +
                   snippets::choices(names) + ")";
    };
    pick("service", snippets::kStatusServiceNames, settings.service, profile.service);
    pick("site", snippets::kStatusSiteNames, settings.site, profile.site);
    if (unknown.empty()) return profile;
    warnings << "zembrolt: " << printable(path) << ": unknown " << unknown << "; " << defaultsNamed << '\n';
    return defaults;
}

} // namespace core
