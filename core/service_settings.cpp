/*
 * Reads the service and site choice from the text of a settings file and turns it into a profile.
 * parseServiceSettings() brings the bytes to UTF-8 and collects the raw values or the number of
 * the first bad line, without judging the values. profileFromSettings() then looks the values up
 * by name and returns either the chosen profile with an empty message, or the defaults with a
 * message saying why.
 */
#include "core/service_settings.h"

#include "core/quoted_text.h"
#include "textconv/unicode.h"

#include <algorithm>

namespace core {
namespace {

// The file's path is the program's own choice, not rejected input: it is
// quoted whole, so the user can find the file, however deep it lies.
constexpr std::size_t kPathCharacters = 4096;

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Only ASCII letters fold, whatever the locale; names of different lengths never match.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// UTF-16LE after its byte order mark, as UTF-8; an odd last byte is ignored.
std::string utf8FromUtf16le(std::string_view data) {
    // A UTF-16 unit takes at most three bytes of UTF-8, and a surrogate pair four for its two
    // units: 7 bytes of data hold 3 units, so 9 bytes plus the slack.
    std::string out(data.size() / 2 * 3 + textconv::utf::kSlack, '\0');
    out.resize(textconv::unicode::utf16leToUtf8(data, out.data()));
    return out;
}

} // namespace

ServiceSettings parseServiceSettings(std::string_view bytes) {
    // Declared out here because `bytes` views it for the whole loop.
    std::string converted;
    if (bytes.starts_with("\xFF\xFE")) {
        converted = utf8FromUtf16le(bytes.substr(2));
        bytes = converted;
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    ServiceSettings settings;
    bool inSnippets = false;
    std::size_t number = 0;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        const std::string_view line = trimmed(bytes.substr(0, end));
        // The last line may lack its LF: for "ab" `end` is 2, and the bound keeps the cut at 2
        // rather than 3.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        ++number;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        // Tested before the equals sign counts, so "[a=b]" is a section. A bad line stops the
        // reading in other sections too.
        const bool section = line.front() == '[' && line.back() == ']';
        if (!section && equals == std::string_view::npos) {
            // Half a file could give half a choice: nothing after it counts.
            settings.badLine = number;
            return settings;
        }
        if (section) {
            inSnippets = sameName(trimmed(line.substr(1, line.size() - 2)), "snippets");
            continue;
        }
        if (!inSnippets) continue;
        std::string_view value = trimmed(line.substr(equals + 1));
        // The size test keeps a lone quote mark from serving as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const std::string_view key = trimmed(line.substr(0, equals));
        // The first value given for a key wins, even an empty one; later ones are ignored.
        if (sameName(key, "service") && !settings.service) settings.service = std::string(value);
        if (sameName(key, "site") && !settings.site) settings.site = std::string(value);
    }
    return settings;
}

SettingsChoice profileFromSettings(const ServiceSettings& settings, std::string_view path,
                                   const snippets::ServiceProfile& defaults) {
    const std::string defaultsNamed = "the snippets name the defaults (service " +
                                      std::string(snippets::nameOf(defaults.service)) + ", site " +
                                      std::string(snippets::nameOf(defaults.site)) + ")";
    const std::string file = quoted(path, kPathCharacters);
    if (!settings.readable) return {defaults, "cannot read the settings file " + file + "; " + defaultsNamed};
    if (settings.badLine != 0)
        return {defaults, file + " line " + std::to_string(settings.badLine) +
                              " is neither a [section] nor a key=value; " + defaultsNamed};

    snippets::ServiceProfile profile = defaults;
    std::string unknown;
    // A key that was not given keeps its default. Unknown values are gathered, so one message can
    // name both.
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
    if (unknown.empty()) return {profile, ""};
    // One unknown value drops the other choice as well, so the profile is never half the user's.
    return {defaults, file + ": unknown " + unknown + "; " + defaultsNamed};
}

} // namespace core
