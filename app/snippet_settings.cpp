#include "app/snippet_settings.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace app {
namespace {

// The bytes of the settings file at `path`: nullopt when there is none, and
// `readable` false when there is one that cannot be read. Only a regular
// file is read: anything else (a named pipe would never answer) is opened
// without waiting and refused.
std::optional<std::string> settingsFileBytes(const QByteArray& path, bool& readable) {
    readable = true;
    const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        readable = errno == ENOENT || errno == ENOTDIR;
        return std::nullopt;
    }
    std::string bytes;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.resize(core::kMaxSettingsFile + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                readable = n == 0;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        // One byte past the bound tells a file at the bound from a larger one.
        readable = readable && got <= core::kMaxSettingsFile;
    } else {
        readable = false;
    }
    close(fd);
    return bytes;
}

} // namespace

QString userSettingsPath() {
    // Where QSettings keeps the native user settings of "Zembrolt"/"zembrolt"
    // on Linux. A QSettings is not asked: it reads the file as it is made, and
    // a named pipe in the file's place would keep the window from appearing.
    // The file is opened in readSnippetSettings only.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zembrolt/zembrolt.conf");
}

core::SettingsChoice readSnippetSettings(const QString& path, const snippets::ServiceProfile& defaults) {
    // The path as the file system names it, bytes and all.
    const QByteArray encoded = QFile::encodeName(path);
    bool readable = true;
    const std::optional<std::string> bytes = settingsFileBytes(encoded, readable);
    if (!bytes && readable) return {defaults, ""}; // no file: the defaults, quietly
    core::ServiceSettings read;
    if (readable) read = core::parseServiceSettings(*bytes);
    read.readable = readable;
    return core::profileFromSettings(read, encoded.toStdString(), defaults);
}

} // namespace app
