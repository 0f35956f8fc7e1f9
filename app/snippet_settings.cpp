#include "app/snippet_settings.h"

#include "core/quoted_text.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <limits>

#include <optional>
#include <string>

namespace app {
namespace {

// A value from the file as it may appear in the warning: a short piece of it.
std::string printable(const QString& text) { return core::quoted(text.toStdString()); }
// The file's name, whole, so that the user can find the file: escaped where
// it is not UTF-8, never cut.
std::string printablePath(const QString& path) {
    return core::quoted(QFile::encodeName(path).toStdString(), std::numeric_limits<std::size_t>::max());
}

// The value under `key`, if the key is there. A value with commas reads as a
// list; it stands joined again, as the user wrote it.
std::optional<QString> valueOf(const QSettings& settings, const QString& key) {
    if (!settings.contains(key)) return std::nullopt;
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

QString userSettingsPath() {
    // On Linux the native format of user settings is this INI file.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zembrolt"),
                     QStringLiteral("zembrolt"))
        .fileName();
}

snippets::ServiceProfile readSnippetSettings(const QString& path, const snippets::ServiceProfile& defaults,
                                             std::ostream& warnings) {
    const std::string defaultsNamed = "the snippets name the defaults (service " +
                                      std::string(snippets::nameOf(defaults.service)) + ", site " +
                                      std::string(snippets::nameOf(defaults.site)) + ")";
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        warnings << "zembrolt: cannot read the settings file " << printablePath(path) << "; " << defaultsNamed
                 << '\n';
        return defaults;
    }

    snippets::ServiceProfile profile = defaults;
    std::string unknown;
    const auto pick = [&](const char* key, const auto& names, auto& field) {
        const auto value = valueOf(settings, QStringLiteral("snippets/") + QLatin1String(key));
        if (!value) return;
        if (const auto named = snippets::valueNamed(names, value->toStdString())) {
            field = *named;
            return;
        }
        unknown += std::string(unknown.empty() ? "" : ", ") + key + "=" + printable(*value) + " (choose " +
                   snippets::choices(names) + ")";
    };
    pick("service", snippets::kStatusServiceNames, profile.service);
    pick("site", snippets::kStatusSiteNames, profile.site);
    if (unknown.empty()) return profile;
    warnings << "zembrolt: " << printablePath(path) << ": unknown " << unknown << "; " << defaultsNamed << '\n';
    return defaults;
}

} // namespace app
