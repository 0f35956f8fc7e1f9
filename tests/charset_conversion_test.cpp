// Charset conversions: code page 936 <-> UTF-16LE <-> UTF-8, decoding by a
// named character set, and the simplified/traditional Chinese mapping.
#include "random_text.h"
#include "test_support.h"
#include "textconv/builtin_variant_dictionaries.h"
#include "textconv/chinese_variants.h"
#include "textconv/codepage.h"
#include "textconv/gbk_chars.h"
#include "textconv/opencc_dictionaries.h"
#include "textconv/text_converter.h"
#include "textconv/utf8_text.h"
#include "textconv/variant_data.h"

#include <gtest/gtest.h>
#include <opencc.h>
#include <unicode/utf8.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
using textconv::Bytes;
using textconv::Text;
using textconv::TextConverter;

// ---- code page 936 text to UTF-16LE ----

struct ToUtf16Case {
    const char* name;
    Text input;
    std::string gbkToUtf16; // also GbkToUnicode
    std::string textToUtf16;
};

class GbkToUtf16Test : public testing::TestWithParam<ToUtf16Case> {};

TEST_P(GbkToUtf16Test, AddsOneZeroUnitAndOnlyTextToUtf16AnswersTheEmptyText) {
    TextConverter conv;
    const auto& c = GetParam();
    EXPECT_EQ(conv.GbkToUtf16(c.input), hexBytes(c.gbkToUtf16));
    EXPECT_EQ(conv.GbkToUnicode(c.input), hexBytes(c.gbkToUtf16));
    EXPECT_EQ(conv.TextToUtf16(c.input), hexBytes(c.textToUtf16));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, GbkToUtf16Test,
    testing::Values(ToUtf16Case{"empty", Text(), "", "00 00"},
                    ToUtf16Case{"one_char", Text("a"), "61 00 00 00", "61 00 00 00"},
                    ToUtf16Case{"zhong", gbk("中"), "2D 4E 00 00", "2D 4E 00 00"},
                    ToUtf16Case{"mixed", hexText("41 D6 D0 80"), "41 00 2D 4E AC 20 00 00", "41 00 2D 4E AC 20 00 00"},
                    ToUtf16Case{"user_defined_area", hexText("AA A1"), "00 E0 00 00", "00 E0 00 00"},
                    ToUtf16Case{"invalid_trail", hexText("81 7F"), "FD FF 7F 00 00 00", "FD FF 7F 00 00 00"}),
    caseName);

// ---- UTF-8 to UTF-16LE ----

struct BytesCase {
    const char* name;
    std::string input;
    std::string expected;
};

class Utf8ToUtf16Test : public testing::TestWithParam<BytesCase> {};

TEST_P(Utf8ToUtf16Test, ConvertsEveryByteAndAddsNoZeroUnit) {
    TextConverter conv;
    EXPECT_EQ(conv.Utf8ToUtf16(hexBytes(GetParam().input)), hexBytes(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Vectors, Utf8ToUtf16Test,
                         testing::Values(BytesCase{"one_byte", "61", "61 00"},
                                         BytesCase{"own_zero_byte", "61 00", "61 00 00 00"},
                                         BytesCase{"zero_in_the_middle", "61 00 62", "61 00 00 00 62 00"},
                                         BytesCase{"empty", "", ""}, BytesCase{"zhong", "E4 B8 AD", "2D 4E"},
                                         BytesCase{"supplementary", "F0 9F 98 80", "3D D8 00 DE"},
                                         BytesCase{"invalid_byte", "41 FF 42", "41 00 FD FF 42 00"},
                                         BytesCase{"truncated_sequence", "E4 B8", "FD FF"}),
                         caseName);

// ---- UTF-16LE to code page 936, with the composite check ----

class Utf16ToGbkTest : public testing::TestWithParam<BytesCase> {};

TEST_P(Utf16ToGbkTest, StopsAtTheFirstZeroUnitAndComposesMarks) {
    TextConverter conv;
    EXPECT_EQ(conv.Utf16ToGbk(hexBytes(GetParam().input)), hexText(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Utf16ToGbkTest,
    testing::Values(BytesCase{"zhong", "2D 4E", "D6 D0"}, BytesCase{"zero_unit_ends_it", "41 00 00 00 42 00", "41"},
                    BytesCase{"odd_byte_ignored", "41 00 42", "41"}, BytesCase{"empty", "", ""},
                    BytesCase{"only_a_zero_unit", "00 00", ""}, BytesCase{"single_byte", "41", ""},
                    BytesCase{"euro", "AC 20", "80"},
                    // a + combining macron -> the precomposed pinyin letter
                    BytesCase{"a_macron", "61 00 04 03", "A8 A1"},
                    // u + diaeresis + acute compose step by step
                    BytesCase{"u_diaeresis_acute", "75 00 08 03 01 03", "A8 B6"},
                    BytesCase{"precomposed_stays", "E1 00", "A8 A2"},
                    // no q with macron exists: the mark stays and code page 936 lacks it
                    BytesCase{"mark_without_composite", "71 00 04 03", "71 3F"},
                    BytesCase{"second_mark_left_over", "61 00 04 03 04 03", "A8 A1 3F"},
                    // A with ring is a character, but not one of code page 936:
                    // the letter and the mark go separately, the letter kept.
                    BytesCase{"composite_outside_the_code_page", "41 00 0A 03", "41 3F"},
                    BytesCase{"e_dot_below_outside", "65 00 23 03", "65 3F"},
                    BytesCase{"mark_at_the_start", "01 03 61 00", "3F 61"},
                    BytesCase{"mark_after_the_zero_unit", "61 00 00 00 04 03", "61"},
                    // a mark joins only the character just before it, here a space
                    BytesCase{"mark_needs_its_base_next_to_it", "65 00 20 00 01 03", "65 20 3F"},
                    BytesCase{"unpaired_surrogate", "00 D8 41 00", "3F 41"},
                    BytesCase{"outside_the_code_page", "3D D8 00 DE", "3F"},
                    BytesCase{"invisible_character_still_marked", "0D 20 61 00", "3F 61"}),
    caseName);

// ---- UTF-8 to code page 936 ----

class Utf8ToGbkTest : public testing::TestWithParam<BytesCase> {};

TEST_P(Utf8ToGbkTest, ReadsUpToTheFirstZeroCharacterAndBothTwinsAgree) {
    TextConverter conv;
    const Bytes input = hexBytes(GetParam().input);
    EXPECT_EQ(conv.Utf8ToGbk(input), hexText(GetParam().expected));
    EXPECT_EQ(conv.Utf8ToText(input), hexText(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Vectors, Utf8ToGbkTest,
                         testing::Values(BytesCase{"zhong", "E4 B8 AD", "D6 D0"},
                                         BytesCase{"text_to_utf8_output", "E4 B8 AD 00", "D6 D0"},
                                         BytesCase{"zero_ends_it", "61 00 62", "61"}, BytesCase{"empty", "", ""},
                                         BytesCase{"gbk_bytes_are_no_utf8", "D6 D0", "3F 3F"},
                                         BytesCase{"decomposed_e_acute", "65 CC 81", "A8 A6"},
                                         BytesCase{"emoji", "F0 9F 98 80", "3F"}),
                         caseName);

TEST(CharsetRoundTrip, Utf16ToGbkUndoesGbkToUtf16ForValidText) {
    TextConverter conv;
    std::mt19937 rng(20240601);
    for (int i = 0; i < 3000; ++i) {
        const Text t = randomCp936Text(rng);
        ASSERT_EQ(conv.Utf16ToGbk(conv.GbkToUtf16(t)), t);
        ASSERT_EQ(conv.Utf8ToGbk(conv.TextToUtf8(t)), t);
        if (!t.empty()) {
            ASSERT_EQ(conv.TextToUtf16(t), conv.AnsiToUtf16(t));
        }
    }
}

// ---- decoding by a named character set ----

struct CharsetCase {
    const char* name;
    std::string charset;
    std::string data;
    Text expected;
};

class DecodeWithCharsetTest : public testing::TestWithParam<CharsetCase> {};

TEST_P(DecodeWithCharsetTest, DecodesAndConvertsToCodePage936) {
    TextConverter conv;
    const auto& c = GetParam();
    EXPECT_EQ(conv.DecodeWithCharset(hexBytes(c.data), Text(c.charset)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DecodeWithCharsetTest,
    testing::Values(
        CharsetCase{"utf8", "utf-8", "E4 B8 AD", gbk("中")},
        CharsetCase{"utf8_loose_spelling", "UTF8", "E4 B8 AD", gbk("中")},
        CharsetCase{"utf8_windows_alias", "unicode-2-0-utf-8", "E4 B8 AD", gbk("中")},
        CharsetCase{"utf8_bom_dropped", "utf-8", "EF BB BF 61", Text("a")},
        CharsetCase{"utf8_inner_bom_kept_as_unknown", "utf-8", "61 EF BB BF", Text("a?")},
        CharsetCase{"utf8_zero_ends_text", "utf-8", "61 00 62", Text("a")},
        CharsetCase{"utf8_invalid", "utf-8", "61 FF", Text("a?")},
        CharsetCase{"utf8_no_data", "utf-8", "", Text()},
        // Windows' "unicode" and "utf-16" are little-endian, BOM or not.
        CharsetCase{"unicode_is_little_endian", "unicode", "2D 4E", gbk("中")},
        CharsetCase{"unicode_bom_dropped", "Unicode", "FF FE 2D 4E", gbk("中")},
        CharsetCase{"utf16_is_little_endian", "utf-16", "2D 4E", gbk("中")},
        CharsetCase{"ucs2_is_little_endian", "ucs-2", "2D 4E", gbk("中")},
        CharsetCase{"unicode_odd_byte", "unicode", "2D 4E 41", gbk("中?")},
        CharsetCase{"unicodeFFFE_is_big_endian", "unicodeFFFE", "4E 2D", gbk("中")},
        CharsetCase{"utf16be", "utf-16BE", "FE FF 4E 2D", gbk("中")},
        CharsetCase{"utf32_is_little_endian", "utf-32", "2D 4E 00 00", gbk("中")},
        CharsetCase{"gbk", "gbk", "D6 D0 81 40", gbk("中丂")},
        CharsetCase{"cp936", "cp936", "D6 D0", gbk("中")},
        // GB2312 names read GBK as Windows reads them: 丂 (81 40) is GBK only.
        CharsetCase{"gb2312_reads_gbk", "gb2312", "D6 D0 81 40", gbk("中丂")},
        CharsetCase{"euc_cn_reads_gbk", "EUC-CN", "81 40", gbk("丂")},
        CharsetCase{"cp20936_is_gb2312_proper", "x-cp20936", "D6 D0", gbk("中")},
        CharsetCase{"gb18030", "GB18030", "D6 D0", gbk("中")},
        CharsetCase{"hz", "hz-gb-2312", "7E 7B 56 50 7E 7D", gbk("中")},
        CharsetCase{"big5", "big5", "A4 A4 B0 EA", gbk("中國")},
        CharsetCase{"cn_big5", "cn-big5", "A4 A4", gbk("中")},
        CharsetCase{"shift_jis", "shift_jis", "82 A0", gbk("あ")},
        CharsetCase{"euc_kr_lacking_in_gbk", "euc-kr", "B0 A1", Text("?")},
        // Bytes that form no character become U+FFFD, never a charset's own
        // substitute control character (U+001A).
        CharsetCase{"shift_jis_undecodable", "shift_jis", "FF 81 20", Text("?? ")},
        CharsetCase{"euc_kr_undecodable", "euc-kr", "FF", Text("?")},
        CharsetCase{"utf7", "utf-7", "2B 54 69 30 2D", gbk("中")},
        CharsetCase{"ascii", "ascii", "41", Text("A")},
        CharsetCase{"us_ascii_high_byte", "us-ascii", "41 80", Text("A?")},
        CharsetCase{"latin1", "iso-8859-1", "E9", gbk("é")},
        CharsetCase{"windows1252_euro", "windows-1252", "80", hexText("80")},
        // Names this decoder does not know give the empty text.
        CharsetCase{"empty_name", "", "41", Text()},
        CharsetCase{"unknown_name", "no-such-charset", "41", Text()},
        CharsetCase{"autodetect", "_autodetect", "41", Text()},
        CharsetCase{"autodetect_all", "_autodetect_all", "41", Text()},
        CharsetCase{"user_defined", "x-user-defined", "41", Text()},
        CharsetCase{"icu_options_refused", "utf-8,swaplfnl", "41", Text()},
        CharsetCase{"path_refused", "../utf-8", "41", Text()},
        CharsetCase{"space_refused", "utf 8", "41", Text()},
        CharsetCase{"chinese_name", "\xD6\xD0\xCE\xC4", "41", Text()}),
    caseName);

// ---- simplified and traditional Chinese ----

struct VariantCase {
    const char* name;
    Text input;
    Text toTraditional;
    Text toSimplified;
};

class ChineseVariantsTest : public testing::TestWithParam<VariantCase> {};

TEST_P(ChineseVariantsTest, MapsByPhraseAndKeepsTheLength) {
    TextConverter conv;
    const auto& c = GetParam();
    EXPECT_EQ(conv.SimplifiedToTraditional(c.input), c.toTraditional);
    EXPECT_EQ(conv.TraditionalToSimplified(c.input), c.toSimplified);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, ChineseVariantsTest,
    testing::Values(VariantCase{"simplified", hexText("D6 D0 B9 FA"), hexText("D6 D0 87 F8"), hexText("D6 D0 B9 FA")},
                    VariantCase{"traditional", hexText("D6 D0 87 F8"), hexText("D6 D0 87 F8"), hexText("D6 D0 B9 FA")},
                    VariantCase{"ascii", Text("Hello, world! 123"), Text("Hello, world! 123"), Text("Hello, world! 123")},
                    VariantCase{"empty", Text(), Text(), Text()},
                    VariantCase{"mixed", gbk("abc中国x"), gbk("abc中國x"), gbk("abc中国x")},
                    // 后 alone is ambiguous; the phrase decides.
                    VariantCase{"phrase_after", gbk("后来"), gbk("後來"), gbk("后来")},
                    VariantCase{"phrase_empress", gbk("皇后"), gbk("皇后"), gbk("皇后")},
                    // 刾's traditional form and 俓's simplified form are outside
                    // code page 936: they keep their own form, not "?".
                    VariantCase{"counterpart_outside_cp936_s2t", gbk("刾"), gbk("刾"), gbk("刾")},
                    VariantCase{"counterpart_outside_cp936_t2s", gbk("俓"), gbk("俓"), gbk("俓")},
                    VariantCase{"invalid_bytes", hexText("81 20 D6"), Text("? ?"), Text("? ?")}),
    caseName);

TEST(ChineseVariants, EveryTextKeepsItsLength) {
    TextConverter conv;
    std::mt19937 rng(7);
    for (int i = 0; i < 600; ++i) {
        const Text t = i % 2 ? randomCp936Text(rng) : randomByteText(rng);
        ASSERT_EQ(conv.SimplifiedToTraditional(t).size(), t.size()) << toHex(t.view());
        ASSERT_EQ(conv.TraditionalToSimplified(t).size(), t.size()) << toHex(t.view());
    }
}

TEST(ChineseVariants, FirstUseFromSeveralThreadsAtOnce) {
    // Run alone (as ctest runs each test), this is the first use: the threads
    // race to load the dictionaries, which must happen once and safely.
    const TextConverter conv;
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (conv.SimplifiedToTraditional(gbk("中国")) != gbk("中國")) ++wrong;
                if (conv.TraditionalToSimplified(gbk("中國")) != gbk("中国")) ++wrong;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

// Texts go to OpenCC a stretch of lines at a time, each run of ASCII as one
// line break. With OpenCC's own dictionaries that changes nothing: the result
// is OpenCC's mapping of the whole text in one call, under the length-keeping
// rule (a counterpart code page 936 lacks leaves the character as it was).
TEST(ChineseVariants, MapAsOpenccMapsTheWholeText) {
    std::mt19937 rng(936);
    // Phrases whose reading depends on a neighbour, both scripts, ASCII words,
    // punctuation and line breaks; long enough for many stretches, mapped
    // two at a time.
    const std::vector<std::string> pieces = {"后来", "皇后", "头发", "頭髮", "干净", "乾隆", "中国", "中國", "卡拉OK",
                                             "OK ", "a1", " ", "\n", "，", "。", "发展", "發展", "刾", "俓"};
    const std::vector<std::string> characters = {"啊", "你", "与", "他", "发", "后", "後", "们", "們"};
    std::string utf8;
    while (utf8.size() < 400000) {
        utf8 += pieces[rng() % pieces.size()];
        if (rng() % 3 == 0) utf8 += characters[rng() % characters.size()];
    }
    const Text text = textconv::textFromUtf8(utf8);
    const TextConverter conv;
    const struct {
        const char* config;
        Text (TextConverter::*map)(const Text&) const;
    } maps[] = {{"s2t.json", &TextConverter::SimplifiedToTraditional},
                {"t2s.json", &TextConverter::TraditionalToSimplified}};
    for (const auto& m : maps) {
        const opencc_t opencc = opencc_open((std::string(ZEMBROLT_OPENCC_DIR) + "/" + m.config).c_str());
        ASSERT_NE(opencc, reinterpret_cast<opencc_t>(-1)) << m.config;
        char* whole = opencc_convert_utf8(opencc, utf8.data(), utf8.size());
        const std::u16string from = textconv::utf16FromText(text); // code page 936 reads to the BMP only
        std::u32string to;
        for (int32_t i = 0, n = static_cast<int32_t>(std::strlen(whole)); i < n;) {
            UChar32 c;
            U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(whole), i, n, c);
            to += static_cast<char32_t>(c);
        }
        opencc_convert_utf8_free(whole);
        opencc_close(opencc);
        ASSERT_EQ(from.size(), to.size()) << m.config << ": this text maps one character to one";
        std::u16string kept;
        for (std::size_t i = 0; i < to.size(); ++i)
            kept += textconv::codepage::cp936Has(to[i]) ? static_cast<char16_t>(to[i]) : from[i];
        const Text expected = textconv::textFromUtf16(kept);
        ASSERT_EQ(expected.size(), text.size()) << m.config;
        EXPECT_TRUE((conv.*m.map)(text) == expected) << m.config; // no 400 kB in a failure message
    }
}

// A configuration of our own makes mappings that OpenCC's dictionaries never
// do: longer (中 -> 中中) and shorter (国 -> a), and one to a character code
// page 936 lacks (刾 -> U+1F600).
class ChineseVariantMapFixture : public testing::Test {
protected:
    void SetUp() override {
        char dirTemplate[] = "/tmp/zembrolt-opencc-XXXXXX";
        dir_ = mkdtemp(dirTemplate);
        std::ofstream(dir_ / "dict.txt") << "中\t中中\n国\ta\n刾\t\U0001F600\n";
        std::ofstream(dir_ / "test.json")
            << R"({"name": "test", "segmentation": {"type": "mmseg", "dict": {"type": "text", "file": "dict.txt"}},
                  "conversion_chain": [{"dict": {"type": "text", "file": "dict.txt"}}]})";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string config() const { return (dir_ / "test.json").string(); }

    std::filesystem::path dir_;
};

TEST_F(ChineseVariantMapFixture, FillsWithSpacesAndCutsAtACharacterBoundary) {
    const textconv::ChineseVariantMap map(textconv::openccDictionaries(config()));
    ASSERT_TRUE(map.loaded());
    EXPECT_EQ(map.mapKeepingLength(gbk("国国")), Text("aa  "));
    EXPECT_EQ(map.mapKeepingLength(gbk("x国y")), Text("xay "));
    // 中中x needs five bytes; the second 中 would be split at byte 3.
    EXPECT_EQ(map.mapKeepingLength(gbk("中x")), gbk("中 "));
    EXPECT_EQ(map.mapKeepingLength(gbk("中中")), gbk("中中"));
}

TEST_F(ChineseVariantMapFixture, EachStretchOfALongTextKeepsItsOwnRule) {
    const textconv::ChineseVariantMap map(textconv::openccDictionaries(config()));
    ASSERT_TRUE(map.loaded());
    // A lone 刾 keeps its form: its counterpart is outside the code page.
    EXPECT_EQ(map.mapKeepingLength(gbk("刾")), gbk("刾"));
    // Long texts are mapped a stretch of lines at a time. The first line here
    // maps to more characters (中国国 -> 中中aa), which must not change how
    // the later stretches map: their 刾 still keeps its form.
    const std::string filler(200000, 'x');
    const Text text = gbk("中国国\n" + filler + "\n刾");
    const Text mapped = map.mapKeepingLength(text);
    ASSERT_EQ(mapped.size(), text.size());
    EXPECT_EQ(Text(mapped.view().substr(0, 7)), gbk("中中aa\n"));
    EXPECT_TRUE(mapped.view().substr(7, filler.size()) == filler); // no 200 kB in a failure message
    EXPECT_EQ(Text(mapped.view().substr(mapped.size() - 3)), gbk("\n刾"));
}

TEST(ChineseVariantMap, WithoutItsDictionariesChangesNothing) {
    const textconv::ChineseVariantMap map(textconv::openccDictionaries("/nonexistent/s2t.json"));
    EXPECT_FALSE(map.loaded());
    EXPECT_EQ(map.mapKeepingLength(gbk("中国abc")), gbk("中国abc"));
}

// The dictionaries the Windows build compiles in map as OpenCC's library
// does: every phrase, with a neighbour on each side that may start or end
// another phrase across it, every character, and random runs of characters
// the dictionaries hold, in both directions.
TEST(BuiltInVariantDictionaries, MapAsOpenccDoes) {
    namespace data = textconv::variant_data;
    const struct {
        textconv::VariantDirection direction;
        const char* config;
        std::string_view phrases, characters;
    } maps[] = {{textconv::VariantDirection::SimplifiedToTraditional, "s2t.json",
                 data::kSimplifiedToTraditionalPhrases, data::kSimplifiedToTraditionalCharacters},
                {textconv::VariantDirection::TraditionalToSimplified, "t2s.json",
                 data::kTraditionalToSimplifiedPhrases, data::kTraditionalToSimplifiedCharacters}};
    for (const auto& m : maps) {
        const auto opencc = textconv::openccDictionaries(std::string(ZEMBROLT_OPENCC_DIR) + "/" + m.config);
        ASSERT_TRUE(opencc) << m.config;
        const auto builtIn = textconv::builtInVariantDictionaries(m.direction);
        std::vector<std::string> keys;
        for (std::string_view lines : {m.phrases, m.characters})
            for (std::size_t at = 0; at < lines.size(); at = lines.find('\n', at) + 1)
                keys.emplace_back(lines.substr(at, lines.find('\t', at) - at));
        std::mt19937 rng(2052);
        std::string text;
        // Keys joined by line breaks (each on its own), then shuffled and
        // joined straight (each beside others), then random runs of their
        // characters.
        for (const std::string& k : keys) text += k + "\n";
        std::vector<std::string> shuffled = keys;
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        for (const std::string& k : shuffled) text += k;
        for (int i = 0; i < 200000; ++i) {
            // The first few characters of a key.
            const std::string& k = keys[rng() % keys.size()];
            std::size_t end = 0;
            for (unsigned n = 1 + rng() % 4; n > 0 && end < k.size(); --n) {
                const auto lead = static_cast<unsigned char>(k[end]);
                end += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            }
            text += k.substr(0, end);
            if (rng() % 16 == 0) text += '\n';
        }
        // In stretches, as the map hands them over, so that a failure names a place.
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at + 20000);
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string_view stretch(text.data() + at, end - at);
            std::string expected, got;
            opencc->map(stretch, expected);
            builtIn->map(stretch, got);
            ASSERT_TRUE(got == expected) << m.config << " differs in the stretch at byte " << at;
            at = end;
        }
    }
}

TEST(Cp936PrefixLength, NeverSplitsADoubleByteCharacter) {
    const std::string s = fromHex("41 D6 D0 80 42 B9 FA");
    const std::size_t expected[] = {0, 1, 1, 3, 4, 5, 5, 7, 7};
    for (std::size_t limit = 0; limit < std::size(expected); ++limit)
        EXPECT_EQ(textconv::gbk::prefixLength(s, limit), expected[limit]) << limit;
}

} // namespace
