#include "app/snippet_settings.h"

#include "core/settings_file.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace app {
namespace {

class DescriptorReader : public core::SettingsFileReader {
public:
    explicit DescriptorReader(int fd) : fd_(fd) {}
    ~DescriptorReader() override { close(fd_); }
    DescriptorReader(const DescriptorReader&) = delete;
    DescriptorReader& operator=(const DescriptorReader&) = delete;

    std::optional<std::size_t> read(char* into, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, into, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno != EINTR) return std::nullopt;
        }
    }

private:
    int fd_;
};

// Only a regular file is read: anything else (a named pipe would never
// answer) is opened without waiting and refused.
core::SettingsFileOpening openSettingsFile(const QByteArray& path) {
    const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {.exists = errno != ENOENT && errno != ENOTDIR, .file = nullptr};
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return {.exists = true, .file = std::make_unique<DescriptorReader>(fd)};
    close(fd);
    return {.exists = true, .file = nullptr};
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
    return core::readSettingsFile([&encoded] { return openSettingsFile(encoded); }, encoded.toStdString(),
                                  defaults);
}

} // namespace app
