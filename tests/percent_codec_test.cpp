// The percent-escape codecs besides UrlEncodeUtf8, and the hexadecimal
// reader under UrlDecodeUtf8.
#include "random_text.h"
#include "test_support.h"
#include "textconv/text_converter.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace testsupport;
using textconv::Text;
using textconv::TextConverter;

struct HexCase {
    const char* name;
    Text digits;
    std::int32_t expected;
};

class ParseHexTest : public testing::TestWithParam<HexCase> {};

TEST_P(ParseHexTest, SumsDigitValuesWithMinusTwoForNonDigits) {
    TextConverter conv;
    EXPECT_EQ(conv.ParseHex(GetParam().digits), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, ParseHexTest,
    testing::Values(HexCase{"empty", Text(), 0}, HexCase{"one_digit", Text("4"), 4},
                    HexCase{"upper", Text("E4"), 0xE4}, HexCase{"lower", Text("e4"), 0xE4},
                    HexCase{"mixed_case", Text("aB"), 0xAB},
                    // G is no digit: -2 * 16 + 1
                    HexCase{"non_digit_first", Text("G1"), -31}, HexCase{"non_digit_last", Text("1G"), 14},
                    HexCase{"both_non_digits", Text("%%"), -34}, HexCase{"lone_non_digit", Text("-"), -2},
                    HexCase{"double_byte_character", gbk("中"), -34},
                    HexCase{"largest", Text("7FFFFFFF"), INT32_MAX},
                    // Past 32 bits only the low 32 bits remain.
                    HexCase{"sign_bit", Text("80000000"), INT32_MIN}, HexCase{"all_ones", Text("FFFFFFFF"), -1},
                    HexCase{"beyond_32_bits", Text("123456789"), 0x23456789},
                    HexCase{"beyond_64_bits", Text("1FFFFFFFFFFFFFFFF"), -1},
                    // -2 * 16^8 vanishes from the low 32 bits; the last -2 stays.
                    HexCase{"high_digit_wraps_away", Text("G0000000G"), -2}),
    caseName);

struct DecodeCase {
    const char* name;
    Text input;
    Text utf8Decoded; // UrlDecodeUtf8
    Text decoded;     // UrlDecode
};

class UrlDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(UrlDecodeTest, BothDecodersFollowTheirDigitRules) {
    TextConverter conv;
    const auto& c = GetParam();
    EXPECT_EQ(conv.UrlDecodeUtf8(c.input), c.utf8Decoded);
    EXPECT_EQ(conv.UrlDecode(c.input), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, UrlDecodeTest,
    testing::Values(
        DecodeCase{"space", Text("a%20b"), Text("a b"), Text("a b")},
        DecodeCase{"utf8_escapes", Text("%E4%B8%AD"), gbk("中"), hexText("E4 B8 AD")},
        DecodeCase{"lower_case_escapes", Text("%e4%b8%ad"), gbk("中"), hexText("E4 B8 AD")},
        // Code page 936 bytes are no UTF-8: each becomes U+FFFD, then "?".
        DecodeCase{"gbk_escapes", Text("%D6%D0"), Text("??"), gbk("中")},
        DecodeCase{"plus_stays", Text("a+b"), Text("a+b"), Text("a+b")},
        DecodeCase{"zero_escape", Text("a%00b"), Text("a"), Text("ab")},
        DecodeCase{"percent_at_the_end", Text("abc%"), Text("abc"), Text("abc")},
        // One digit left: UrlDecodeUtf8 reads "4" as a number, UrlDecode as 4 then 0.
        DecodeCase{"one_digit_at_the_end", Text("%4"), hexText("04"), Text("@")},
        DecodeCase{"non_digit", Text("%G1"), Text("?"), hexText("E1")},
        DecodeCase{"empty", Text(), Text(), Text()},
        DecodeCase{"percent_percent", Text("%%41"), Text("?1"), hexText("E4 31")},
        DecodeCase{"two_non_digits", Text("%GG"), Text("?"), hexText("DE")},
        DecodeCase{"escape_then_text", Text("%41%42c"), Text("ABc"), Text("ABc")},
        // The escape takes the lead byte of 中 as its second digit: 4 * 16 - 2.
        DecodeCase{"half_a_double_byte_character", hexText("25 34 D6 D0"), Text(">?"), hexText("3E D0")},
        DecodeCase{"unescaped_chinese_passes", gbk("中%20文"), Text("?? ??"), gbk("中 文")}),
    caseName);

struct EncodeCase {
    const char* name;
    Text input;
    Text expected;
};

class UrlEncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeTest, EscapesAllButAFewPunctuationMarksDigitsAndLetters) {
    TextConverter conv;
    EXPECT_EQ(conv.UrlEncode(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, UrlEncodeTest,
    testing::Values(EncodeCase{"space", Text("a b"), Text("a%20b")},
                    EncodeCase{"plus_and_equals", Text("a+b=c"), Text("a%2Bb%3Dc")},
                    EncodeCase{"percent", Text("100%"), Text("100%25")},
                    EncodeCase{"kept_punctuation", Text("x,y/z_a-b.c*"), Text("x,y/z_a-b.c*")},
                    EncodeCase{"tab_padded_to_two_digits", Text("a\tb"), Text("a%09b")},
                    EncodeCase{"control_byte", Text("\x01"), Text("%01")},
                    EncodeCase{"tilde", Text("~"), Text("%7E")},
                    EncodeCase{"zhong", gbk("中"), Text("%D6%D0")},
                    // the trail byte 0x40 of 丂 is the at sign, which is kept
                    EncodeCase{"ascii_trail_byte", gbk("丂"), Text("%81@")},
                    EncodeCase{"empty", Text(), Text()},
                    EncodeCase{"escaped_punctuation", Text("!\"#$&'():;<>?[\\]^`{|}"),
                               Text("%21%22%23%24%26%27%28%29%3A%3B%3C%3E%3F%5B%5C%5D%5E%60%7B%7C%7D")},
                    EncodeCase{"range_edges", Text("@AZ_az09\x7F"), Text("@AZ_az09%7F")},
                    EncodeCase{"top_byte", hexText("FF"), Text("%FF")}),
    caseName);

TEST(UrlEncode, KeepsExactlyTheListedCharacters) {
    const std::string kept = "*,-./0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    TextConverter conv;
    for (int c = 1; c <= 0xFF; ++c) {
        const Text one(std::string(1, static_cast<char>(c)));
        const bool keep = kept.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(conv.UrlEncode(one).size(), keep ? 1u : 3u) << c;
    }
}

TEST(PercentRoundTrip, UrlDecodeUndoesUrlEncodeForEveryText) {
    TextConverter conv;
    std::mt19937 rng(1234);
    for (int i = 0; i < 5000; ++i) {
        const Text t = i % 2 ? randomByteText(rng) : randomCp936Text(rng);
        ASSERT_EQ(conv.UrlDecode(conv.UrlEncode(t)), t) << toHex(t.view());
    }
}

TEST(PercentRoundTrip, UrlDecodeUtf8UndoesUrlEncodeUtf8ForTextWithoutPercent) {
    TextConverter conv;
    std::mt19937 rng(5678);
    for (int i = 0; i < 5000; ++i) {
        const Text t = randomCp936Text(rng, false);
        ASSERT_EQ(conv.UrlDecodeUtf8(conv.UrlEncodeUtf8(t)), t) << toHex(t.view());
    }
}

TEST(PercentRoundTrip, APercentInTheTextStartsAnEscape) {
    // "%" passes UrlEncodeUtf8 unescaped, so the decoder reads it as one.
    TextConverter conv;
    EXPECT_EQ(conv.UrlDecodeUtf8(conv.UrlEncodeUtf8(Text("5%00"))), Text("5"));
}

} // namespace
