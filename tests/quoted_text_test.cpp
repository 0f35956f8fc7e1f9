// Input quoted in a message line: escaped where it is not printable UTF-8,
// and cut around an ellipsis when it is long.
#include "core/quoted_text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuoteCase {
    const char* name;
    std::string input;
    std::size_t limit;
    std::string expected;
};

class Quoted : public testing::TestWithParam<QuoteCase> {};

TEST_P(Quoted, EscapesAndCuts) {
    const auto& c = GetParam();
    EXPECT_EQ(core::quoted(c.input, c.limit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Quoted,
    testing::Values(
        QuoteCase{"empty", "", 8, ""},
        QuoteCase{"short_stays_whole", "alicdn", 8, "alicdn"},
        QuoteCase{"exactly_the_limit_stays_whole", "abcdefgh", 8, "abcdefgh"},
        // One over: the head, the ellipsis and the tail make the limit.
        QuoteCase{"one_over_is_cut", "abcdefghi", 8, "abcd…ghi"},
        // Chinese counts by characters, and a cut never splits one.
        QuoteCase{"chinese_counts_characters", "点击这里给我发消息", 6, "点击这…消息"},
        QuoteCase{"control_characters_escaped", "a\nb\x7F", 8, "a\\x0Ab\\x7F"},
        QuoteCase{"invalid_bytes_escaped", "a\xFF\xC3(", 8, "a\\xFF\\xC3("},
        QuoteCase{"truncated_sequence_at_the_end", "ab\xE6\x88", 8, "ab\\xE6\\x88"},
        QuoteCase{"overlong_and_surrogate_forms_escaped", "\xC0\xAF\xED\xA0\x80", 8,
                  "\\xC0\\xAF\\xED\\xA0\\x80"},
        // An escaped byte counts as one character, so a cut keeps it whole.
        QuoteCase{"escapes_count_as_one", std::string(10, '\x01'), 4, "\\x01\\x01…\\x01"},
        QuoteCase{"four_byte_character_kept", "\xF0\x9F\x98\x80", 8, "\xF0\x9F\x98\x80"}),
    testsupport::caseName);

// Megabytes in, one short line out: the size of the input never shows.
TEST(QuotedHugeInput, StaysWithinTheLimit) {
    const std::string huge = "service=" + std::string(5'000'000, 'x') + "\xFF" + "end";
    const std::string q = core::quoted(huge);
    EXPECT_EQ(q.substr(0, 8), "service=");
    EXPECT_EQ(q.substr(q.size() - 7), "\\xFFend");
    EXPECT_NE(q.find("…"), std::string::npos);
    EXPECT_LT(q.size(), 4 * core::kQuotedCharacters);
}

} // namespace
