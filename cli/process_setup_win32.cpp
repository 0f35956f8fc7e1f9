#include "cli/process_setup.h"

#include "textconv/unicode.h"

#include <windows.h>

#include <shellapi.h>

namespace cli {
namespace {

// An unpaired surrogate, which a Windows command line may hold, is carried
// into the UTF-8 as the three bytes its code point would take: no valid
// UTF-8, so the argument is refused as such rather than changed.
std::string utf8FromWide(const wchar_t* s) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");
    const std::u16string_view units(reinterpret_cast<const char16_t*>(s));
    return *textconv::unicode::utf8FromUtf16(units, textconv::unicode::Errors::Carry);
}

} // namespace

std::vector<std::string> commandLineArguments(int, char**) {
    // The wide command line, not argv: argv went through the ANSI code page
    // (1252 on a Western system), which has no Chinese.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i) args.push_back(utf8FromWide(wide[i]));
    LocalFree(wide);
    return args;
}

// The C runtime keeps descriptors 0 to 2 for the standard streams whatever
// handles the program was given, so a file opened later never takes one.
void holdStandardStreams() {}

} // namespace cli
