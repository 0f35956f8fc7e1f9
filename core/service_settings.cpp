#include "core/service_settings.h"

#include "core/quoted_text.h"

namespace core {
namespace {

// The file's path is the program's own choice, not rejected input: it is
// quoted whole, so the user can find the file, however deep it lies.
constexpr std::size_t kPathCharacters = 4096;

} // namespace

snippets::ServiceProfile profileFromSettings(const ServiceSettings& settings, std::string_view path,
                                             const snippets::ServiceProfile& defaults, std::ostream& warnings) {
    const std::string defaultsNamed = "the snippets name the defaults (service " +
                                      std::string(snippets::nameOf(defaults.service)) + ", site " +
                                      std::string(snippets::nameOf(defaults.site)) + ")";
    if (!settings.readable) {
        warnings << "zembrolt: cannot read the settings file " << quoted(path, kPathCharacters) << "; " << defaultsNamed << '\n';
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
        unknown += std::string(unknown.empty() ? "" : ", ") + key + "=" + quoted(*value) + " (choose " +
                   snippets::choices(names) + ")";
    };
    pick("service", snippets::kStatusServiceNames, settings.service, profile.service);
    pick("site", snippets::kStatusSiteNames, settings.site, profile.site);
    if (unknown.empty()) return profile;
    warnings << "zembrolt: " << quoted(path, kPathCharacters) << ": unknown " << unknown << "; " << defaultsNamed << '\n';
    return defaults;
}

} // namespace core
