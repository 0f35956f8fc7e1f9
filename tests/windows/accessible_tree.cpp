// What a screen reader hears from the running window, read the way screen
// readers read it (MSAA, from another process): the window's name, then one
// line per control in creation order, "NAME<TAB>ROLE", the role as MSAA
// names it in English. Waits up to ten seconds for the window. Exit status 1
// when there is no window or it answers nothing.
#include <windows.h>

#include <oleacc.h>

#include <string>

namespace {

void writeUtf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// "NAME<TAB>ROLE" of the object at `window`'s OBJID, or nothing.
std::wstring describe(HWND window, LONG object) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(object), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))))
        return {};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::wstring line;
    BSTR name = nullptr;
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) line = name;
    SysFreeString(name);
    VARIANT role;
    VariantInit(&role);
    wchar_t roleText[128] = L"?";
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4)
        GetRoleTextW(static_cast<DWORD>(role.lVal), roleText, 128);
    accessible->Release();
    return line + L"\t" + roleText;
}

} // namespace

int wmain() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = nullptr;
    for (int tries = 0; tries < 100 && !window; ++tries) {
        window = FindWindowW(L"ZembroltMainWindow", nullptr);
        if (!window) Sleep(100);
    }
    if (!window) return 1;
    std::wstring out = describe(window, OBJID_WINDOW) + L"\n";
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        out += describe(child, OBJID_CLIENT) + L"\n";
    writeUtf8(out);
    CoUninitialize();
    return out.size() > 2 ? 0 : 1;
}
