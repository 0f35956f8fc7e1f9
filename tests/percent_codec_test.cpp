// The percent-escape codecs on every byte and on random texts, and the
// hexadecimal reader under UrlDecodeUtf8 (the codecs' vectors are in
// converter_vectors_test.cpp).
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

// The expected values follow value = value * 16 + digit over the bytes, with -2 as the digit of a
// byte that is not hexadecimal. Thus "1G" gives 1 * 16 - 2 = 14, and the two bytes of a
// double-byte character give -2 * 16 - 2 = -34, just like "%%".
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

// Lengths are compared, not the escapes themselves: a listed byte must stay one byte and another
// must grow to three. Space and "+" are not in the list, so encoding a space as a lone "+" would
// fail here.
TEST(UrlEncode, KeepsExactlyTheListedCharacters) {
    const std::string kept = "*,-./0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    TextConverter conv;
    for (int c = 1; c <= 0xFF; ++c) {
        const Text one(std::string(1, static_cast<char>(c)));
        const bool keep = kept.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(conv.UrlEncode(one).size(), keep ? 1u : 3u) << c;
    }
}

// The fixed seed makes a failing text come back on the next run. Odd rounds take random bytes,
// even rounds code page 936 text.
TEST(PercentRoundTrip, UrlDecodeUndoesUrlEncodeForEveryText) {
    TextConverter conv;
    std::mt19937 rng(1234);
    for (int i = 0; i < 5000; ++i) {
        const Text t = i % 2 ? randomByteText(rng) : randomCp936Text(rng);
        ASSERT_EQ(conv.UrlDecode(conv.UrlEncode(t)), t) << toHex(t.view());
    }
}

// Random bytes are left out here; the texts come from the code page 936 generator alone.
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
    // The three characters %00 are read as one escape for a zero byte, and the expected text ends
    // before it, leaving "5".
    EXPECT_EQ(conv.UrlDecodeUtf8(conv.UrlEncodeUtf8(Text("5%00"))), Text("5"));
}

} // namespace
