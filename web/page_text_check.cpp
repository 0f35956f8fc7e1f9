/*
 * Finds the faults in UTF-8 text and carries text between three encodings. utf8FaultsJson steps
 * through the text with decodeOne, noting malformed bytes and, when the text is bound for code
 * page 936, characters that page lacks. composesIntoCp936 spares a mark that merges with the
 * character before it. transcode is separate: it drops a leading byte order mark and picks the
 * converter for the two encodings.
 */
#include "web/page_text_check.h"

#include "textconv/codepage.h"
#include "textconv/unicode.h"
#include "textconv/utf_bytes.h"

#include <string>

namespace webui {
namespace {

namespace cp = textconv::codepage;

// The defaults describe a malformed byte, so returning {} makes the caller step one byte on and
// try again there.
struct Decoded {
    char32_t c = 0;
    std::size_t length = 1; // bytes taken; 1 for a malformed byte
    bool valid = false;
};

// One character of UTF-8 at `p`, as the standard reads it (no overlongs,
// surrogates or values past U+10FFFF).
Decoded decodeOne(std::string_view s, std::size_t p) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(p);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t n = 0;
    char32_t c = 0, least = 0;
    // n is the number of continuation bytes and least the smallest value that needs this length.
    // E2 82 AC starts with c = 2 and becomes 0x82, then 0x20AC; E0 80 80 gives 0, below 0x800, and
    // is refused as overlong.
    if (lead >= 0xC2 && lead <= 0xDF) n = 1, c = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 2, c = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 3, c = lead & 0x07, least = 0x10000;
    else return {};
    // p + n is the index of the last byte needed, so a character cut short by the end of the text
    // is malformed.
    if (p + n >= s.size()) return {};
    for (std::size_t i = 1; i <= n; ++i) {
        if ((b(p + i) & 0xC0) != 0x80) return {};
        c = c << 6 | (b(p + i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, n + 1, true};
}

// Whether the mark at `mark` joins the character at `base` into one that
// code page 936 has (as the converter composes them).
bool composesIntoCp936(std::string_view s, std::size_t base, std::size_t end) {
    const std::string_view pair = s.substr(base, end - base);
    std::string out(pair.size() + textconv::utf::kSlack, '\0');
    out.resize(cp::utf8ToCp936(pair, out.data(), cp::Marks::Compose));
    // A question mark in the output shows that something had no place in the code page. It cannot
    // be half of a two-byte character, whose second byte is at least 0x40.
    return out.find('?') == std::string::npos;
}

std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and be escaped as
        // control characters; they must pass through unchanged to keep UTF-8 whole.
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') out += '\\', out += ch;
        else if (u < 0x20) out += "\\u00", out += "0123456789abcdef"[u >> 4], out += "0123456789abcdef"[u & 15];
        else out += ch;
    }
    return out + '"';
}

} // namespace

std::optional<Encoding> encodingNamed(std::string_view name) {
    if (name == "gbk") return Encoding::Cp936;
    if (name == "utf-8") return Encoding::Utf8;
    if (name == "utf-16le") return Encoding::Utf16le;
    return std::nullopt;
}

std::string utf8FaultsJson(std::string_view s, bool toCp936, std::size_t listed) {
    std::string lacking, invalid;
    std::size_t lackingCount = 0, invalidCount = 0, line = 1, column = 0;
    std::size_t previous = std::string_view::npos; // where the character before starts
    for (std::size_t p = 0; p < s.size();) {
        const Decoded d = decodeOne(s, p);
        // A column is one code point or one malformed byte, counted from 1.
        ++column;
        if (!d.valid) {
            // Every fault is counted but only the first `listed` are written out. A text ending in
            // E2 82 counts two, one for each byte.
            if (invalidCount++ < listed)
                invalid += (invalid.empty() ? "" : ",") + std::string("{\"byte\":") + std::to_string(p + 1) +
                           ",\"line\":" + std::to_string(line) + '}';
        } else if (toCp936 && d.c >= 0x80 && !cp::cp936Has(d.c) &&
                   !(previous != std::string_view::npos && composesIntoCp936(s, previous, p + d.length))) {
            if (lackingCount++ < listed)
                lacking += (lacking.empty() ? "" : ",") + std::string("{\"text\":") + quoted(s.substr(p, d.length)) +
                           ",\"line\":" + std::to_string(line) + ",\"column\":" + std::to_string(column) + '}';
        }
        // A malformed byte clears this, so a mark is only ever tried with a valid character
        // directly before it.
        previous = d.valid ? p : std::string_view::npos;
        if (d.valid && d.c == '\n') ++line, column = 0;
        p += d.length;
    }
    return "{\"lacking\":[" + lacking + "],\"lackingCount\":" + std::to_string(lackingCount) + ",\"invalid\":[" +
           invalid + "],\"invalidCount\":" + std::to_string(invalidCount) + '}';
}

std::string transcode(Encoding from, Encoding to, std::string_view text) {
    // The mark goes before the test for equal encodings, so a same-encoding copy loses it too.
    if (from == Encoding::Utf8 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (from == Encoding::Utf16le && text.starts_with("\xFF\xFE")) text.remove_prefix(2);
    if (from == to) return std::string(text);
    // Room as each writer states it: at most 3 bytes per byte.
    std::string out(text.size() * 3 + textconv::utf::kSlack, '\0');
    std::size_t n = 0;
    // Equal encodings have already returned, so in each case the second branch can only mean the
    // one target left.
    switch (from) {
    case Encoding::Cp936:
        n = to == Encoding::Utf8 ? cp::cp936ToUtf8(text, out.data()) : cp::cp936ToUtf16le(text, out.data());
        break;
    case Encoding::Utf8:
        n = to == Encoding::Cp936 ? cp::utf8ToCp936(text, out.data(), cp::Marks::Compose)
                                  : textconv::unicode::utf8ToUtf16le(text, out.data());
        break;
    case Encoding::Utf16le:
        n = to == Encoding::Cp936 ? cp::utf16leToCp936(text, out.data(), cp::Marks::Compose)
                                  : textconv::unicode::utf16leToUtf8(text, out.data());
        break;
    }
    out.resize(n);
    return out;
}

} // namespace webui
