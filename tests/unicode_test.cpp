// The Unicode module: UTF-8 to and from UTF-16 under each error policy, the
// checks and the cutting helpers, by tables. Every conversion runs at every
// vector level this processor has, on the case alone and inside long runs of
// Chinese and ASCII, where the kernels take the blocks around it.
#include "simd_levels.h"
#include "test_support.h"
#include "textconv/unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace unicode = textconv::unicode;
namespace simd = textconv::simd;
using unicode::Errors;

using testsupport::AtLevel;
using testsupport::everyLevel;
using testsupport::toHex;

// Long enough that the kernels take whole blocks before and after a case.
const std::string kBeforeUtf8 = [] {
    std::string s;
    for (int i = 0; i < 24; ++i) s += "中文";
    return s + std::string(70, 'x');
}();
const std::string kAfterUtf8 = std::string(70, 'y') + kBeforeUtf8;
const std::u16string kBefore = [] {
    std::u16string s;
    for (int i = 0; i < 24; ++i) s += u"中文";
    return s + std::u16string(70, u'x');
}();
const std::u16string kAfter = std::u16string(70, u'y') + kBefore;

struct FromUtf8Case {
    std::string utf8;
    std::u16string replaced; // under Errors::Replace (and Carry)
    bool valid;
};

const std::vector<FromUtf8Case> kFromUtf8 = {
    {"", u"", true},
    {"abc", u"abc", true},
    {std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
    {"\xC3\xA9", u"\u00E9", true},
    {"中文", u"中文", true},
    {"\xEF\xBF\xBD", u"\uFFFD", true},
    {"\xF0\x9F\x98\x80", u"\U0001F600", true},
    {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
    {"a\x80" "b", u"a\uFFFDb", false},
    {"\xC0\xAF", u"\uFFFD\uFFFD", false},
    {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
    {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"\xE4\xB8", u"\uFFFD", false},
    {"\xE4\xB8" "a", u"\uFFFDa", false},
    {"\xE4\xB8\xE4\xB8\xAD", u"\uFFFD中", false},
    {"\xF0\x9F\x98", u"\uFFFD", false},
    {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"\xFF", u"\uFFFD", false},
    {"\xC3", u"\uFFFD", false},
};

TEST(Unicode, Utf8ToUtf16UnderEachPolicyAtEveryLevel) {
    for (simd::Level level : everyLevel()) {
        AtLevel at(level);
        for (const FromUtf8Case& c : kFromUtf8) {
            SCOPED_TRACE(std::string(simd::levelName(level)) + ": " + toHex(c.utf8));
            EXPECT_EQ(unicode::isValidUtf8(c.utf8), c.valid);
            EXPECT_EQ(unicode::utf16FromUtf8(c.utf8, Errors::Replace), c.replaced);
            EXPECT_EQ(unicode::utf16FromUtf8(c.utf8, Errors::Carry), c.replaced);
            EXPECT_EQ(unicode::utf16FromUtf8(c.utf8, Errors::Reject),
                      c.valid ? std::optional<std::u16string>(c.replaced) : std::nullopt);
            const std::string wrapped = kBeforeUtf8 + c.utf8 + kAfterUtf8;
            EXPECT_EQ(unicode::isValidUtf8(wrapped), c.valid);
            EXPECT_EQ(unicode::utf16FromUtf8(wrapped, Errors::Replace), kBefore + c.replaced + kAfter);
        }
    }
}

struct FromUtf16Case {
    std::u16string units;
    std::string replaced; // under Errors::Replace
    std::string carried;  // under Errors::Carry
};

const std::string kFffd = "\xEF\xBF\xBD";

const std::vector<FromUtf16Case> kFromUtf16 = {
    {u"", "", ""},
    {u"abc", "abc", "abc"},
    {std::u16string(u"a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
    {u"\u00E9\u07FF\u0800", "\xC3\xA9\xDF\xBF\xE0\xA0\x80", "\xC3\xA9\xDF\xBF\xE0\xA0\x80"},
    {u"中文", "中文", "中文"},
    {u"\U0001F600", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {u"a\xD800" "b", "a" + kFffd + "b", "a\xED\xA0\x80" "b"},
    {u"a\xDC00", "a" + kFffd, "a\xED\xB0\x80"},
    {u"\xD83D", kFffd, "\xED\xA0\xBD"},
    {u"\xDE00\xD83D", kFffd + kFffd, "\xED\xB8\x80\xED\xA0\xBD"},
    {u"\xD83D\xD83D\xDE00", kFffd + "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xF0\x9F\x98\x80"},
};

std::string utf16le(std::u16string_view units) {
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

TEST(Unicode, Utf16ToUtf8UnderEachPolicyAtEveryLevel) {
    const std::string before = *unicode::utf8FromUtf16(kBefore), after = *unicode::utf8FromUtf16(kAfter);
    for (simd::Level level : everyLevel()) {
        AtLevel at(level);
        for (const FromUtf16Case& c : kFromUtf16) {
            SCOPED_TRACE(std::string(simd::levelName(level)) + ": " + toHex(c.replaced));
            const bool paired = c.replaced == c.carried;
            EXPECT_EQ(unicode::hasUnpairedSurrogate(c.units), !paired);
            EXPECT_EQ(unicode::utf8FromUtf16(c.units, Errors::Replace), c.replaced);
            EXPECT_EQ(unicode::utf8FromUtf16(c.units, Errors::Carry), c.carried);
            EXPECT_EQ(unicode::utf8FromUtf16(c.units, Errors::Reject),
                      paired ? std::optional<std::string>(c.replaced) : std::nullopt);
            EXPECT_EQ(unicode::utf16leUtf8Length(utf16le(c.units)), c.replaced.size());
            const std::u16string wrapped = kBefore + c.units + kAfter;
            EXPECT_EQ(unicode::utf8FromUtf16(wrapped, Errors::Replace), before + c.replaced + after);
            EXPECT_EQ(unicode::utf8FromUtf16(wrapped, Errors::Carry), before + c.carried + after);
            EXPECT_EQ(unicode::utf16leUtf8Length(utf16le(wrapped)), before.size() + c.replaced.size() + after.size());
        }
    }
}

// UTF-16LE bytes with an odd last byte: the byte is no unit and is ignored.
TEST(Unicode, OddLastByteOfUtf16leIsIgnored) {
    const std::string data = utf16le(u"中a") + "\x41";
    std::string out(data.size() / 2 * 3 + textconv::utf::kSlack, '\0');
    out.resize(unicode::utf16leToUtf8(data, out.data()));
    EXPECT_EQ(out, "中a");
    EXPECT_EQ(unicode::utf16leUtf8Length(data), out.size());
}

TEST(Unicode, CharacterLengthAtTheFront) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},         {"ab", 1},           {"\xC3\xA9x", 2},     {"中文", 3},
        {"\xF0\x9F\x98\x80", 4}, {"\xE4\xB8", 0}, {"\x80", 0},     {"\xC0\xAF", 0},
        {"\xED\xA0\x80", 0},     {"\xF4\x90\x80\x80", 0},          {"\xFF", 0},
    };
    for (const auto& [bytes, length] : cases) EXPECT_EQ(unicode::characterLength(bytes), length) << toHex(bytes);
}

// Cutting never splits a character that could still be whole.
TEST(Unicode, CuttingAtCharacterBoundaries) {
    // What can be written now of a stream's piece; the rest waits.
    const std::vector<std::pair<std::string, std::size_t>> whole = {
        {"", 0},
        {"abc", 3},
        {"a中", 4},
        {"a\xE4\xB8", 1},
        {"a\xE4", 1},
        {"a\xC3", 1},
        {"\xC3\xA9", 2},
        {"a\xF0\x9F\x98", 1},
        {"a\xF0\x9F\x98\x80", 5},
        {"\x80\x80\x80\x80", 4}, // stray bytes: nothing to wait for
        {"a\xE4\xB8\xAD\xAD", 5},
    };
    for (const auto& [bytes, length] : whole) EXPECT_EQ(unicode::wholeLength(bytes), length) << toHex(bytes);

    // At most `most` bytes at once, each piece of well-formed text well-formed.
    struct Piece {
        std::string utf8;
        std::size_t most, length;
    };
    const std::vector<Piece> pieces = {
        {"abc", 5, 3}, {"abc", 2, 2}, {"中文", 4, 3}, {"中文", 3, 3}, {"中文", 2, 0},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 5, 4}, {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 7, 4},
        {"a\x80\x80\x80\x80\x80", 5, 2}, // no lead within reach: cut among the stray bytes
    };
    for (const Piece& p : pieces) EXPECT_EQ(unicode::pieceLength(p.utf8, p.most), p.length) << toHex(p.utf8) << p.most;

    // Where the last character starts, not below the given byte's three before.
    EXPECT_EQ(unicode::characterStart("a中", 3), 1u);
    EXPECT_EQ(unicode::characterStart("a中", 0), 0u);
    EXPECT_EQ(unicode::characterStart("\x80\x80\x80\x80\x80", 4), 1u);
    EXPECT_EQ(unicode::characterStart("\x80\x80", 1), 0u);
}

} // namespace
