// The block loops on vector instructions (simd/kernels.h) against the
// portable loops, which the ICU tests hold against ICU: every level this
// processor runs converts each input to the same bytes. Inputs put each kind
// of character, and each thing a block must leave to the portable loop, at
// every offset around the block sizes (16 UTF-16 units; 16, 32 and 64 UTF-8
// bytes), and cut the UTF-8 into pieces at every point.
#include "simd_levels.h"
#include "textconv/codepage.h"
#include "textconv/simd/kernels.h"
#include "textconv/text_converter.h"
#include "textconv/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

namespace codepage = textconv::codepage;
namespace simd = textconv::simd;
using codepage::Marks;

using testsupport::AtLevel;
using testsupport::fasterLevels;

std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | c >> 6);
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | c >> 12);
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | c >> 18);
        s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string utf16leOfUnits(const std::u16string& units) {
    std::string s;
    for (char16_t u : units) {
        s += static_cast<char>(u & 0xFF);
        s += static_cast<char>(u >> 8);
    }
    return s;
}

// ---- the conversions, each into a buffer with the room its bound states ----

// What `write(char* out)` writes into `room` bytes and the slack.
template <class Write>
std::string written(std::size_t room, Write write) {
    std::string out(room + textconv::utf::kSlack, '\0');
    out.resize(write(out.data()));
    return out;
}

std::string toUtf8(std::string_view utf16le) {
    return written(utf16le.size() / 2 * 3, [&](char* out) { return textconv::unicode::utf16leToUtf8(utf16le, out); });
}

std::string utf16ToCp936(std::string_view utf16le, Marks marks) {
    return written(utf16le.size(), [&](char* out) { return codepage::utf16leToCp936(utf16le, out, marks); });
}

std::string toUtf16(std::string_view utf8) {
    return written(utf8.size() * 2, [&](char* out) { return textconv::unicode::utf8ToUtf16le(utf8, out); });
}

std::string utf8ToCp936(std::string_view utf8, Marks marks) {
    return written(utf8.size(), [&](char* out) { return codepage::utf8ToCp936(utf8, out, marks); });
}

// The UTF-8 fed to a writer in two pieces cut at `cut`, as the percent
// decoder feeds it.
std::string utf8ToCp936InPieces(std::string_view utf8, std::size_t cut, Marks marks) {
    return written(utf8.size(), [&](char* out) {
        codepage::Cp936Writer writer(out, marks);
        const std::size_t taken = writer.feedUtf8(utf8.substr(0, cut), false);
        writer.feedUtf8(utf8.substr(taken), true);
        return writer.written();
    });
}

// Every conversion of the inputs at each faster level, beside the portable loops.
void expectSameAtEveryLevel(const std::vector<std::u16string>& texts) {
    const std::vector<simd::Level> levels = fasterLevels();
    if (levels.empty()) GTEST_SKIP() << "this processor runs only the portable loops";
    for (const std::u16string& text : texts) {
        const std::string utf16 = utf16leOfUnits(text);
        std::string utf8 = toUtf8(utf16);
        struct Results {
            std::string utf8, utf16Kept, utf16Composed, utf8Kept, utf8Composed, utf16;
        };
        auto convert = [&] {
            return Results{toUtf8(utf16), utf16ToCp936(utf16, Marks::Keep), utf16ToCp936(utf16, Marks::Compose),
                           utf8ToCp936(utf8, Marks::Keep), utf8ToCp936(utf8, Marks::Compose), toUtf16(utf8)};
        };
        std::vector<Results> fast;
        for (simd::Level level : levels) {
            AtLevel at(level);
            fast.push_back(convert());
        }
        Results portable;
        {
            AtLevel at(simd::Level::Portable);
            portable = convert();
        }
        for (const Results& r : fast) {
            EXPECT_EQ(r.utf8, portable.utf8) << "UTF-16 to UTF-8 of " << utf8;
            EXPECT_EQ(r.utf16Kept, portable.utf16Kept) << "UTF-16 to 936 of " << utf8;
            EXPECT_EQ(r.utf16Composed, portable.utf16Composed) << "UTF-16 to 936, marks composed, of " << utf8;
            EXPECT_EQ(r.utf8Kept, portable.utf8Kept) << "UTF-8 to 936 of " << utf8;
            EXPECT_EQ(r.utf8Composed, portable.utf8Composed) << "UTF-8 to 936, marks composed, of " << utf8;
            EXPECT_EQ(r.utf16, portable.utf16) << "UTF-8 to UTF-16 of " << utf8;
        }
    }
}

// A text of `length` units: ASCII and Chinese by turns (runs of 1 to 5).
std::u16string mixed(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::u16string s;
    while (s.size() < length) {
        const bool chinese = random() % 2;
        for (unsigned n = 1 + random() % 5; n > 0 && s.size() < length; --n)
            s += chinese ? static_cast<char16_t>(0x4E00 + random() % 0x51A6) : static_cast<char16_t>('a' + random() % 26);
    }
    return s;
}

TEST(SimdKernels, PlainTextOfEveryLengthAroundTheBlockSizes) {
    std::vector<std::u16string> texts;
    for (std::size_t length = 0; length <= 140; ++length) {
        texts.push_back(std::u16string(length, u'a'));
        texts.push_back(std::u16string(length, u'中'));
        texts.push_back(std::u16string(length, u'é')); // two UTF-8 bytes, one 936 pair
        texts.push_back(mixed(length, static_cast<unsigned>(length)));
    }
    expectSameAtEveryLevel(texts);
}

// Each character a block leaves to the portable loop, or must turn into a
// replacement, at every offset of a mixed text that spans several blocks.
TEST(SimdKernels, UnusualCharactersAtEveryOffset) {
    const std::u16string specials[] = {
        u"\xD800",         // unpaired lead surrogate
        u"\xDC00",         // unpaired trail surrogate
        u"\xD83D\xDE00",   // a pair: one character the code page lacks
        u"u\x0308\x0301",  // marks that compose into U+01D8
        u"\x0301",         // a mark after whatever comes before it
        u"\x0E01",         // a character the code page lacks
        u"\xFEFF",         // byte order mark inside the text
        u"\x20AC",         // euro sign: one byte, 0x80
        u"\xFFFF",         // the last BMP code point
        u"\x0080\x07FF",   // the ends of the two-byte UTF-8 range
        u"\x0800",         // the first three-byte one
        u"\x00B7\x2014",   // punctuation with pairs of their own
    };
    std::vector<std::u16string> texts;
    const std::u16string base = mixed(150, 7);
    for (const std::u16string& special : specials)
        for (std::size_t at = 0; at <= 100; ++at) texts.push_back(base.substr(0, at) + special + base.substr(at));
    expectSameAtEveryLevel(texts);
}

TEST(SimdKernels, RandomTextsFromEveryKindOfCharacter) {
    std::mt19937 random(936);
    const char16_t pieces[] = {u'a', u' ', u'\n', u'~', 0x7F, 0xE9, 0x3B1, 0x4E2D, 0x6587, 0x9FA5, 0xAC00, 0x3000,
                               0xFF01, 0x0301, 0xD800, 0xDC00, 0xFFFD, 0x20AC, 0x0E01, 0xE000};
    std::vector<std::u16string> texts;
    for (int i = 0; i < 400; ++i) {
        std::u16string s;
        const unsigned length = random() % 300;
        const bool plain = random() % 2; // mostly ASCII and Chinese, or anything
        for (unsigned n = 0; n < length; ++n) {
            const unsigned pick = random() % (plain ? 8 : std::size(pieces));
            s += pick < 4 && plain ? static_cast<char16_t>(0x4E00 + random() % 0x51A6) : pieces[pick];
        }
        texts.push_back(s);
    }
    expectSameAtEveryLevel(texts);
}

// Ill-formed UTF-8 (each ill-formed subsequence one U+FFFD, then "?" in code
// page 936) at every offset of a window, and sequences cut short by the end
// of the input or of a piece; to code page 936 and to UTF-16.
TEST(SimdKernels, IllFormedAndTruncatedUtf8) {
    const std::vector<simd::Level> levels = fasterLevels();
    if (levels.empty()) GTEST_SKIP() << "this processor runs only the portable loops";
    const std::string bad[] = {
        "\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
        "\xE4\xB8", "\xE4", "\xF0\x9F\x98\x80", "\xF4\x90\x80\x80", "\xFF", "\xFE", "\xC3", "\xE4\xB8\xE4\xB8\xAD",
    };
    std::string base;
    for (char32_t c : mixed(120, 3)) base += utf8Of(c);
    std::vector<std::string> inputs;
    for (const std::string& b : bad)
        for (std::size_t at = 0; at <= 80; ++at) {
            std::string s = base.substr(0, at) + b + base.substr(at);
            inputs.push_back(s);
            inputs.push_back(s.substr(0, at + b.size())); // ending with it
        }
    for (const std::string& in : inputs) {
        std::string expectKept, expectComposed, expectUtf16;
        {
            AtLevel at(simd::Level::Portable);
            expectKept = utf8ToCp936(in, Marks::Keep);
            expectComposed = utf8ToCp936(in, Marks::Compose);
            expectUtf16 = toUtf16(in);
        }
        for (simd::Level level : levels) {
            AtLevel at(level);
            EXPECT_EQ(utf8ToCp936(in, Marks::Keep), expectKept) << in;
            EXPECT_EQ(utf8ToCp936(in, Marks::Compose), expectComposed) << in;
            EXPECT_EQ(toUtf16(in), expectUtf16) << in;
        }
    }
}

TEST(SimdKernels, Utf8FedInPiecesCutAtEveryPoint) {
    const std::vector<simd::Level> levels = fasterLevels();
    if (levels.empty()) GTEST_SKIP() << "this processor runs only the portable loops";
    std::string text;
    for (char32_t c : mixed(90, 11) + u"u\x0308\x0301" + mixed(60, 12)) text += utf8Of(c);
    text.insert(70, "\xE4\xB8"); // a sequence cut short inside the text
    std::string whole;
    {
        AtLevel at(simd::Level::Portable);
        whole = utf8ToCp936(text, Marks::Compose);
    }
    for (simd::Level level : levels) {
        AtLevel at(level);
        for (std::size_t cut = 0; cut <= text.size(); ++cut)
            EXPECT_EQ(utf8ToCp936InPieces(text, cut, Marks::Compose), whole) << "cut at " << cut;
    }
}

// What the blocks must give, spelled out, where a block's edge meets a
// replacement or a mark.
TEST(SimdKernels, ReplacementsAndMarksAtBlockEdges) {
    for (simd::Level level : {simd::Level::Portable, simd::Level::Avx2, simd::Level::Avx512}) {
        if (level > simd::bestLevel()) continue;
        AtLevel at(level);
        for (std::size_t n : {15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u}) {
            const std::u16string chinese(n, u'中');
            const std::string gbk = [&] {
                std::string s;
                for (std::size_t i = 0; i < n; ++i) s += "\xD6\xD0";
                return s;
            }();
            // An unpaired surrogate: U+FFFD in UTF-8, "?" in code page 936.
            const std::string withLone = utf16leOfUnits(chinese + u"\xD800" + chinese);
            EXPECT_EQ(toUtf8(withLone), toUtf8(utf16leOfUnits(chinese)) + "\xEF\xBF\xBD" + toUtf8(utf16leOfUnits(chinese)));
            EXPECT_EQ(utf16ToCp936(withLone, Marks::Keep), gbk + "?" + gbk);
            // A pair the code page lacks: one "?".
            EXPECT_EQ(utf16ToCp936(utf16leOfUnits(chinese + u"\xD83D\xDE00"), Marks::Keep), gbk + "?");
            // "u" and its two marks after a block of Chinese: U+01D8 (A8 B6).
            const std::u16string marked = chinese + u"u\x0308\x0301";
            EXPECT_EQ(utf16ToCp936(utf16leOfUnits(marked), Marks::Compose), gbk + "\xA8\xB6");
            std::string markedUtf8;
            for (char32_t c : marked) markedUtf8 += utf8Of(c);
            EXPECT_EQ(utf8ToCp936(markedUtf8, Marks::Compose), gbk + "\xA8\xB6");
            // "ü" closing a block, its mark opening the next: U+01D8 again,
            // in place of the two bytes of "ü".
            const std::u16string umlaut = chinese + u"\x00FC\x0301";
            EXPECT_EQ(utf16ToCp936(utf16leOfUnits(umlaut), Marks::Compose), gbk + "\xA8\xB6");
            std::string umlautUtf8;
            for (char32_t c : umlaut) umlautUtf8 += utf8Of(c);
            EXPECT_EQ(utf8ToCp936(umlautUtf8, Marks::Compose), gbk + "\xA8\xB6");
            // The same after a block of ASCII ending in "u".
            const std::u16string ascii = std::u16string(n - 1, u'a') + u"u\x0308\x0301";
            const std::string asciiGbk = std::string(n - 1, 'a') + "\xA8\xB6";
            EXPECT_EQ(utf16ToCp936(utf16leOfUnits(ascii), Marks::Compose), asciiGbk);
            std::string asciiUtf8;
            for (char32_t c : ascii) asciiUtf8 += utf8Of(c);
            EXPECT_EQ(utf8ToCp936(asciiUtf8, Marks::Compose), asciiGbk);
            // A zero-width joiner after a block of Chinese: "?".
            std::string joined;
            for (std::size_t i = 0; i < n; ++i) joined += "\xE4\xB8\xAD";
            EXPECT_EQ(utf8ToCp936(joined + "\xE2\x80\x8D", Marks::Compose), gbk + "?");
        }
    }
}

// A zero byte ends the UTF-8 that Utf8ToGbk, Utf8ToText and
// DecodeWithCharset read: the writer stops there by itself. Zero bytes at
// every offset around the block edges, after ASCII, after Chinese and before
// a mark that would compose with what precedes it, give at every level what
// the text cut at its first zero gives; a writer that converts zero bytes
// keeps every one of them.
TEST(SimdKernels, ZeroByteEndsTheUtf8AtEveryOffset) {
    std::string mixedUtf8;
    for (char32_t c : mixed(100, 5)) mixedUtf8 += utf8Of(c);
    std::string chinese;
    for (int i = 0; i < 50; ++i) chinese += "\xE4\xB8\xAD";
    const std::string bases[] = {std::string(150, 'a'), chinese, mixedUtf8};
    const std::string tails[] = {"", "\xCC\x81", "\0\xE4\xB8\xAD", std::string(70, 'b') + "\xCC\x81"};
    std::vector<std::string> inputs;
    for (const std::string& base : bases)
        for (const std::string& tail : tails)
            for (std::size_t at = 0; at <= 130; ++at) {
                if (at < base.size() && (static_cast<unsigned char>(base[at]) & 0xC0) == 0x80) continue;
                inputs.push_back(base.substr(0, at) + '\0' + tail + base.substr(at));
            }
    const textconv::TextConverter conv;
    for (simd::Level level : {simd::Level::Portable, simd::Level::Avx2, simd::Level::Avx512}) {
        if (level > simd::bestLevel()) continue;
        for (const std::string& in : inputs) {
            const std::string_view upToZero = std::string_view(in).substr(0, in.find('\0'));
            std::string cut, kept, keptComposed;
            {
                AtLevel at(simd::Level::Portable);
                cut = utf8ToCp936(upToZero, Marks::Compose);
                keptComposed = utf8ToCp936(in, Marks::Compose);
                kept = utf8ToCp936(in, Marks::Keep);
            }
            AtLevel at(level);
            const std::string out = written(in.size(), [&](char* o) {
                return codepage::utf8ToCp936(in, o, Marks::Compose, codepage::ZeroByte::Ends);
            });
            EXPECT_EQ(out, cut) << "at level " << static_cast<int>(level) << ": " << in;
            EXPECT_EQ(conv.Utf8ToGbk(textconv::Bytes(in)).str(), cut);
            EXPECT_EQ(conv.Utf8ToText(textconv::Bytes(in)).str(), cut);
            EXPECT_EQ(utf8ToCp936(in, Marks::Compose), keptComposed);
            EXPECT_EQ(utf8ToCp936(in, Marks::Keep), kept);
            EXPECT_EQ(std::count(kept.begin(), kept.end(), '\0'), std::count(in.begin(), in.end(), '\0'));
        }
        // DecodeWithCharset drops a byte order mark first, and keeps marks as they are.
        const textconv::Text utf8Name("utf-8");
        for (std::size_t n : {0u, 30u, 31u, 32u, 33u, 60u, 61u, 62u, 63u, 64u, 65u}) {
            const std::string text(n, 'x');
            const std::string marked = chinese.substr(0, 3 * std::min<std::size_t>(n, 50)) + "u\xCC\x81";
            std::string expected;
            {
                AtLevel portable(simd::Level::Portable);
                expected = utf8ToCp936(marked, Marks::Keep);
            }
            AtLevel at(level);
            EXPECT_EQ(conv.DecodeWithCharset(textconv::Bytes("\xEF\xBB\xBF" + text + '\0' + chinese), utf8Name).str(),
                      text);
            EXPECT_EQ(conv.DecodeWithCharset(textconv::Bytes(marked + '\0' + text), utf8Name).str(), expected);
        }
    }
}

} // namespace

namespace {

// Base64 of every length around the block size (48 bytes in, 64 read), of
// every byte value, beside the table loop.
TEST(SimdKernels, Base64OfEveryLengthAndByte) {
    const std::vector<simd::Level> levels = fasterLevels();
    if (levels.empty()) GTEST_SKIP() << "this processor runs only the portable loops";
    const textconv::TextConverter conv;
    std::mt19937 random(64);
    std::string bytes(400, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i < 256 ? i : random());
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        for (std::size_t start : {std::size_t{0}, std::size_t{1}, 255 - std::min<std::size_t>(length, 255)}) {
            if (start + length > bytes.size()) continue;
            const std::string_view in = std::string_view(bytes).substr(start, length);
            std::string expected;
            {
                AtLevel at(simd::Level::Portable);
                textconv::Bytes data(in);
                expected = conv.Base64Encode(data).str();
            }
            for (simd::Level level : levels) {
                AtLevel at(level);
                textconv::Bytes data(in);
                EXPECT_EQ(conv.Base64Encode(data).str(), expected) << "length " << length << " from " << start;
            }
        }
    }
    // And one spelled out: 48 bytes (one block) and one more group.
    for (simd::Level level : {simd::Level::Portable, simd::Level::Avx2, simd::Level::Avx512}) {
        if (level > simd::bestLevel()) continue;
        AtLevel at(level);
        textconv::Bytes data(std::string_view("Man is distinguished, not only by his reason, but by this"));
        EXPECT_EQ(conv.Base64Encode(data).str(),
                  "TWFuIGlzIGRpc3Rpbmd1aXNoZWQsIG5vdCBvbmx5IGJ5IGhpcyByZWFzb24sIGJ1dCBieSB0aGlz");
    }
}

// Decoding around the block size (64 characters in, 48 bytes out): clean
// text of every length, then a byte outside the alphabet ("=", a line break,
// a byte above 0x7F, a zero) at every position of two blocks and a bit, each
// beside the table loop, which alone knows the rules for such groups.
TEST(SimdKernels, Base64DecodingOfEveryLengthAndEveryStrayBytePosition) {
    const std::vector<simd::Level> levels = fasterLevels();
    if (levels.empty()) GTEST_SKIP() << "this processor runs only the portable loops";
    const textconv::TextConverter conv;
    std::mt19937 random(46);
    const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string clean(300, 'A');
    for (char& c : clean) c = alphabet[random() % 64];
    auto decodeAt = [&](simd::Level level, std::string_view text) {
        AtLevel at(level);
        textconv::Text t{std::string(text)};
        return conv.Base64Decode(t).str();
    };
    auto check = [&](std::string_view text, const std::string& where) {
        const std::string expected = decodeAt(simd::Level::Portable, text);
        for (simd::Level level : levels) EXPECT_EQ(decodeAt(level, text), expected) << where;
    };
    for (std::size_t length = 0; length <= clean.size(); ++length)
        check(std::string_view(clean).substr(0, length), "length " + std::to_string(length));
    for (const char stray : {'=', '\n', '\x80', '\xFF', '\0', '-'}) {
        for (std::size_t at = 0; at < 140; ++at) {
            std::string text = clean.substr(0, 200);
            text[at] = stray;
            check(text, "byte " + std::to_string(static_cast<unsigned char>(stray)) + " at " + std::to_string(at));
        }
    }
}

// ZEMBROLT_SIMD: a level the processor runs is followed; anything else
// falls back to the best level with one line saying so.
TEST(SimdLevelChoice, FollowsTheSettingOrFallsBackWithOneWarningLine) {
    using simd::Level;
    const struct {
        const char* setting;
        Level best;
        Level level;
        std::string warning;
    } cases[] = {
        {nullptr, Level::Avx512, Level::Avx512, ""},
        {"", Level::Avx2, Level::Avx2, ""},
        {"portable", Level::Avx512, Level::Portable, ""},
        {"avx2", Level::Avx512, Level::Avx2, ""},
        {"avx512", Level::Avx512, Level::Avx512, ""},
        {"portable", Level::Portable, Level::Portable, ""},
        {"avx512", Level::Avx2, Level::Avx2, "zembrolt: ZEMBROLT_SIMD=avx512: this processor cannot run it; using avx2"},
        {"avx2", Level::Portable, Level::Portable,
         "zembrolt: ZEMBROLT_SIMD=avx2: this processor cannot run it; using portable"},
        {"AVX2", Level::Avx512, Level::Avx512,
         "zembrolt: ZEMBROLT_SIMD=AVX2: no such level (portable, avx2 or avx512); using avx512"},
        {"sse2", Level::Portable, Level::Portable,
         "zembrolt: ZEMBROLT_SIMD=sse2: no such level (portable, avx2 or avx512); using portable"},
        {"avx2 ", Level::Avx2, Level::Avx2,
         "zembrolt: ZEMBROLT_SIMD=avx2 : no such level (portable, avx2 or avx512); using avx2"},
    };
    for (const auto& c : cases) {
        const simd::LevelChoice choice = simd::chooseLevel(c.setting, c.best);
        const std::string where = c.setting ? c.setting : "(unset)";
        EXPECT_EQ(choice.level, c.level) << where;
        EXPECT_EQ(choice.warning, c.warning) << where;
    }
}

TEST(SimdLevelChoice, ForcedLevelsStopAtTheBestOne) {
    for (simd::Level level : {simd::Level::Portable, simd::Level::Avx2, simd::Level::Avx512}) {
        AtLevel at(level);
        EXPECT_EQ(simd::activeLevel(), std::min(level, simd::bestLevel())) << simd::levelName(level);
        // The portable level has no kernels; a level with kernels has some.
        const simd::Kernels& k = simd::kernels();
        EXPECT_EQ(k.utf16leToUtf8 == nullptr, simd::activeLevel() == simd::Level::Portable);
    }
}

} // namespace
