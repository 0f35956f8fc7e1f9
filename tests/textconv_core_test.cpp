// The converter core: the UTF-8 URL encoder and the conversion chain under it.
#include "test_support.h"
#include "textconv/text_converter.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using textconv::Bytes;
using textconv::Text;
using textconv::TextConverter;

struct EncodeCase {
    const char* name;
    Text input;
    std::string expected;
};

class UrlEncodeUtf8Test : public testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeUtf8Test, EncodesUtf8BytesOutsideTheKeptRange) {
    TextConverter conv;
    EXPECT_EQ(conv.UrlEncodeUtf8(GetParam().input), Text(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, UrlEncodeUtf8Test,
    testing::Values(EncodeCase{"plain", Text("abc"), "abc"}, EncodeCase{"space", Text("a b"), "a%20b"},
                    EncodeCase{"tab", Text("a\tb"), "a%09b"}, EncodeCase{"tilde", Text("tom~1"), "tom%7E1"},
                    EncodeCase{"query_chars_pass", Text("x&y=1%"), "x&y=1%"},
                    EncodeCase{"zhong", gbk("中"), "%E4%B8%AD"},
                    EncodeCase{"women", gbk("我们"), "%E6%88%91%E4%BB%AC"},
                    EncodeCase{"empty", Text(), ""}, EncodeCase{"range_ends", Text("!z"), "!z"},
                    EncodeCase{"brace_space", Text("{ "), "%7B%20"},
                    EncodeCase{"del_and_controls", Text("\x7F\x01"), "%7F%01"},
                    // Only the escape of the appended zero byte is removed.
                    EncodeCase{"own_trailing_escape", Text("5%00"), "5%00"},
                    EncodeCase{"euro_is_0x80", hexText("80"), "%E2%82%AC"},
                    // Undecodable bytes become U+FFFD before encoding.
                    EncodeCase{"lone_lead_byte", hexText("41 D6"), "A%EF%BF%BD"}),
    testsupport::caseName);

struct ChainCase {
    const char* name;
    Text input;
    std::string utf16;
    std::string utf8;
};

class ConversionChainTest : public testing::TestWithParam<ChainCase> {};

TEST_P(ConversionChainTest, AnsiToUtf16AndTextToUtf8AddOneTerminator) {
    TextConverter conv;
    const auto& c = GetParam();
    EXPECT_EQ(conv.AnsiToUtf16(c.input), hexBytes(c.utf16));
    EXPECT_EQ(conv.TextToUtf8(c.input), hexBytes(c.utf8));
    EXPECT_EQ(conv.AnsiToUtf8(c.input), conv.TextToUtf8(c.input));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, ConversionChainTest,
    testing::Values(ChainCase{"empty", Text(), "", ""},
                    ChainCase{"one_char", Text("a"), "61 00 00 00", "61 00"},
                    ChainCase{"zhong", gbk("中"), "2D 4E 00 00", "E4 B8 AD 00"},
                    ChainCase{"euro", hexText("80"), "AC 20 00 00", "E2 82 AC 00"},
                    ChainCase{"invalid_pair", hexText("81 20"), "FD FF 20 00 00 00", "EF BF BD 20 00"},
                    ChainCase{"lone_lead_at_end", hexText("D6"), "FD FF 00 00", "EF BF BD 00"},
                    ChainCase{"ff_byte", hexText("FF"), "F5 F8 00 00", "EF A3 B5 00"}),
    testsupport::caseName);

struct Utf16Case {
    const char* name;
    std::string input;
    std::string expected;
};

class Utf16ToUtf8Test : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, SizesByAllUnitsConvertsUpToFirstZero) {
    TextConverter conv;
    EXPECT_EQ(conv.Utf16ToUtf8(hexBytes(GetParam().input)), hexBytes(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Utf16ToUtf8Test,
    testing::Values(Utf16Case{"odd_byte_ignored", "41 00 42", "41"},
                    Utf16Case{"zero_then_unit", "41 00 00 00 42 00", "41 00 00"},
                    Utf16Case{"zero_then_chinese", "00 00 2D 4E", "00 00 00 00"},
                    Utf16Case{"empty", "", ""}, Utf16Case{"single_byte", "41", ""},
                    Utf16Case{"surrogate_pair", "3D D8 00 DE", "F0 9F 98 80"},
                    Utf16Case{"unpaired_high", "00 D8 41 00", "EF BF BD 41"},
                    Utf16Case{"unpaired_low", "00 DC 00 00", "EF BF BD 00"}),
    testsupport::caseName);

TEST(TextConverterLifecycle, CopyAnswersLikeTheSourceAndReleasesCleanly) {
    TextConverter conv;
    textconv::ConverterPtr copy(conv.Copy());
    ASSERT_NE(copy, nullptr);
    for (const Text& t : {Text("a b"), gbk("我们"), Text()}) {
        EXPECT_EQ(copy->UrlEncodeUtf8(t), conv.UrlEncodeUtf8(t));
        EXPECT_EQ(copy->AnsiToUtf16(t), conv.AnsiToUtf16(t));
    }
    copy.reset(); // Destroy, then free; sanitizer builds would report a leak
    conv.Destroy();
    EXPECT_EQ(conv.UrlEncodeUtf8(Text("ok")), Text("ok"));
}

TEST(TextType, EndsAtTheFirstZeroByte) {
    EXPECT_EQ(Text(std::string_view("ab\0cd", 5)), Text("ab"));
    EXPECT_EQ(Bytes(std::string_view("ab\0cd", 5)).size(), 5u);
}

} // namespace
