/*
 * Locates the user's settings file on Windows and lets core::readSettingsFile open and read it
 * through callbacks. The opener reports whether the file exists and, if it can be read, hands over
 * a reader that owns the handle until it is destroyed.
 */
#include "app/win32/snippet_settings.h"

#include "core/settings_file.h"
#include "win32/wide_text.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>

namespace app {
namespace {

class HandleReader : public core::SettingsFileReader {
public:
    explicit HandleReader(HANDLE file) : file_(file) {}
    ~HandleReader() override { CloseHandle(file_); }
    HandleReader(const HandleReader&) = delete;
    HandleReader& operator=(const HandleReader&) = delete;

    std::optional<std::size_t> read(char* into, std::size_t size) override {
        DWORD n = 0;
        // ReadFile counts in 32 bits: a plain cast would turn a request of 4 GiB into 0, which
        // looks like the end of the file.
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
        // At the end of the file ReadFile succeeds with n at 0, so 0 means the end and nullopt a
        // failure.
        if (!ReadFile(file_, into, wanted, &n, nullptr)) return std::nullopt;
        return n;
    }

private:
    HANDLE file_;
};

// Only a file on a disk is read; a folder does not open as one.
core::SettingsFileOpening openSettingsFile(const std::wstring& path) {
    if (path.empty()) return {}; // Windows names no folder for it
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A refused access, for example, still counts as an existing file, just one without a
        // reader.
        return {.exists = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND, .file = nullptr};
    }
    if (GetFileType(file) == FILE_TYPE_DISK) return {.exists = true, .file = std::make_unique<HandleReader>(file)};
    CloseHandle(file);
    return {.exists = true, .file = nullptr};
}

} // namespace

std::wstring userSettingsPath() {
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)))
        path = std::wstring(folder) + L"\\Zembrolt\\zembrolt.conf";
    // Needed after a failed call too; a null pointer is ignored.
    CoTaskMemFree(folder);
    return path;
}

core::SettingsChoice readSnippetSettings(const std::wstring& path, const snippets::ServiceProfile& defaults) {
    return core::readSettingsFile([&path] { return openSettingsFile(path); }, winui::utf8FromWide(path), defaults);
}

} // namespace app
