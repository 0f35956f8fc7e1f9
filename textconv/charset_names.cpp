/*
 * Reduces names to a loose form in which different spellings compare equal, and finds the ICU name
 * of a Windows name by comparing loose forms. The test for plain names works on the raw characters
 * instead, since loosening discards the very ones it rejects.
 */
#include "textconv/charset_names.h"

#include "textconv/windows_charset_names.h"

#include <algorithm>

namespace textconv::codepage {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string looseCharsetName(std::string_view name) {
    std::string loose;
    bool afterDigit = false; // a zero after a digit is part of the number
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (isLetter(c)) {
            loose += static_cast<char>(c | 0x20);
            afterDigit = false;
        } else if (c == '0') {
            // In "8859-01" the hyphen clears afterDigit and a digit follows, so the zero goes,
            // giving "88591"; "100" keeps both zeros, and "00" becomes "0".
            if (afterDigit || i + 1 == name.size() || !isDigit(name[i + 1])) loose += c;
        } else if (isDigit(c)) {
            loose += c;
            afterDigit = true;
        } else {
            afterDigit = false;
        }
    }
    return loose;
}

bool isPlainCharsetName(std::string_view name) {
    if (name.empty() || name.size() >= kMaxCharsetNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return isLetter(c) || isDigit(c) || c == '-' || c == '_' || c == '.' || c == ':';
    });
}

std::string_view windowsCharsetIcuName(std::string_view name) {
    const std::string loose = looseCharsetName(name);
    for (const WindowsCharsetName& w : kWindowsCharsetNames)
        if (looseCharsetName(w.name) == loose) return w.icuName;
    return {};
}

} // namespace textconv::codepage
