#include "cli/process_setup.h"

#include "textconv/utf_scalars.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>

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

// A console shows UTF-16 through WriteConsoleW whatever its code page; bytes
// written to it would be read in the console's code page (437 or 936, not
// UTF-8). This buffer takes UTF-8 and writes whole characters: a character
// cut between two writes waits for its last bytes.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) pending_ += static_cast<char>(c);
        return flushWhole() ? traits_type::not_eof(c) : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        return flushWhole() ? n : 0;
    }
    int sync() override { return flushWhole() ? 0 : -1; }

private:
    // Writes the pending bytes up to the last character that is whole.
    bool flushWhole() {
        std::size_t whole = pending_.size();
        // Step back over an unfinished sequence at the end (at most 3 bytes).
        for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
            const auto b = static_cast<unsigned char>(pending_[pending_.size() - back]);
            if (b < 0x80) break;
            if (b >= 0xC0) {
                const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                if (back < length) whole = pending_.size() - back;
                break;
            }
        }
        if (whole == 0) return true;
        const int n = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), wide.data(), n);
        for (std::size_t at = 0; at < wide.size();) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 8192));
            if (!WriteConsoleW(console_, wide.data() + at, chunk, &written, nullptr) || written == 0) return false;
            at += written;
        }
        pending_.erase(0, whole);
        return true;
    }

    HANDLE console_;
    std::string pending_;
};

bool isConsole(HANDLE h) {
    DWORD mode;
    return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode);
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

void setUpStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The buffers live as long as the streams, which are never destroyed.
    if (HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE); isConsole(out)) std::cout.rdbuf(new ConsoleBuffer(out));
    if (HANDLE err = GetStdHandle(STD_ERROR_HANDLE); isConsole(err)) std::cerr.rdbuf(new ConsoleBuffer(err));
}

} // namespace cli
