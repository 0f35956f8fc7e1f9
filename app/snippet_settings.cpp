#include "app/snippet_settings.h"

#include "core/service_settings.h"

#include <QFile>
#include <QSettings>
#include <QStringList>

#include <optional>
#include <string>

namespace app {
namespace {

// The value under `key`, if the key is there. A value with commas reads as a
// list; it stands joined again, as the user wrote it.
std::optional<std::string> valueOf(const QSettings& settings, const QString& key) {
    if (!settings.contains(key)) return std::nullopt;
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(',')).toStdString();
    return value.toString().toStdString();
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
    core::ServiceSettings read;
    QSettings settings(path, QSettings::IniFormat);
    read.readable = settings.status() == QSettings::NoError;
    if (read.readable) {
        read.service = valueOf(settings, QStringLiteral("snippets/service"));
        read.site = valueOf(settings, QStringLiteral("snippets/site"));
    }
    // The path as the file system names it, bytes and all.
    return core::profileFromSettings(read, QFile::encodeName(path).toStdString(), defaults, warnings);
}

} // namespace app
