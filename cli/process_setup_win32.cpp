#include "cli/process_setup.h"

#include "textconv/utf_scalars.h"

#include <windows.h>

#include <shellapi.h>

namespace cli {
namespace {

// UTF-16 to UTF-8. An unpaired surrogate, which a Windows command line may
// hold, is written as the three bytes its code point would take: no valid
// UTF-8, so the argument is refused as such rather than changed.
std::string utf8FromWide(const wchar_t* s) {
    std::string out;
    for (; *s; ++s) {
        char32_t c = static_cast<char16_t>(*s);
        if (textconv::utf::isLeadSurrogate(c) && textconv::utf::isTrailSurrogate(static_cast<char16_t>(s[1])))
            c = textconv::utf::supplementary(c, static_cast<char16_t>(*++s));
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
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
