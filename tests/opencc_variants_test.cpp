// The simplified/traditional mapping on OpenCC's library, held to OpenCC's
// own conversion of a whole text, with a configuration of our own, and
// without its dictionaries; and the dictionaries that the cross builds
// compile in, held to OpenCC's library. These need OpenCC's library itself:
// the native Linux build runs them.
#include "random_text.h"
#include "test_support.h"
#include "textconv/builtin_variant_dictionaries.h"
#include "textconv/chinese_variants.h"
#include "textconv/codepage.h"
#include "textconv/opencc_dictionaries.h"
#include "textconv/text_converter.h"
#include "textconv/utf8_text.h"
#include "textconv/variant_data.h"

#include <gtest/gtest.h>
#include <opencc.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace testsupport;
using textconv::Text;
using textconv::TextConverter;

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

} // namespace
