#include "app/win32/snippet_settings.h"

#include "win32/wide_text.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <optional>
#include <string>

namespace app {
namespace {

// The bytes of the settings file at `path`: nullopt when there is none, and
// `readable` false when there is one that cannot be read. Only a file on a
// disk is read; a folder does not open as one.
std::optional<std::string> settingsFileBytes(const std::wstring& path, bool& readable) {
    readable = true;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        readable = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    std::string bytes;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        bytes.resize(core::kMaxSettingsFile + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            DWORD n = 0;
            if (!ReadFile(file, bytes.data() + got, static_cast<DWORD>(bytes.size() - got), &n, nullptr)) {
                readable = false;
                break;
            }
            if (n == 0) break;
            got += n;
        }
        bytes.resize(got);
        // One byte past the bound tells a file at the bound from a larger one.
        readable = readable && got <= core::kMaxSettingsFile;
    } else {
        readable = false;
    }
    CloseHandle(file);
    return bytes;
}

} // namespace

std::wstring userSettingsPath() {
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)))
        path = std::wstring(folder) + L"\\Zembrolt\\zembrolt.conf";
    CoTaskMemFree(folder);
    return path;
}

core::SettingsChoice readSnippetSettings(const std::wstring& path, const snippets::ServiceProfile& defaults) {
    if (path.empty()) return {defaults, ""};
    bool readable = true;
    const std::optional<std::string> bytes = settingsFileBytes(path, readable);
    if (!bytes && readable) return {defaults, ""}; // no file: the defaults, quietly
    core::ServiceSettings read;
    if (readable) read = core::parseServiceSettings(*bytes);
    read.readable = readable;
    return core::profileFromSettings(read, winui::utf8FromWide(path), defaults);
}

} // namespace app
