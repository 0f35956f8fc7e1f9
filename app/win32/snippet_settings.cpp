#include "app/win32/snippet_settings.h"

#include "core/service_settings.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <optional>
#include <string>

namespace app {
namespace {

std::string utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// The value under [snippets] `key`, if the key is there. A value longer than
// the buffer names no choice either; it is cut, which the warning shows.
std::optional<std::string> valueOf(const std::wstring& path, const wchar_t* key) {
    // A default no file can hold tells a missing key from an empty value.
    constexpr wchar_t kMissing[] = L"\x01missing";
    wchar_t value[512];
    GetPrivateProfileStringW(L"snippets", key, kMissing, value, static_cast<DWORD>(std::size(value)), path.c_str());
    if (std::wstring_view(value) == kMissing) return std::nullopt;
    return utf8FromWide(value);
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

snippets::ServiceProfile readSnippetSettings(const std::wstring& path, const snippets::ServiceProfile& defaults,
                                             std::ostream& warnings) {
    core::ServiceSettings read;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES) return defaults; // no file: the defaults, quietly
    // A file that is there must open; a folder of that name cannot.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    read.readable = file != INVALID_HANDLE_VALUE && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (read.readable) {
        read.service = valueOf(path, L"service");
        read.site = valueOf(path, L"site");
    }
    return core::profileFromSettings(read, utf8FromWide(path), defaults, warnings);
}

} // namespace app
