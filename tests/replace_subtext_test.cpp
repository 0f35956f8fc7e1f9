/*
 * Drives ReplaceSubtext through a table of calls, replacing one Text inside another from a given
 * start, up to a limit, with ASCII letters either matched exactly or folded. Each row becomes a
 * test of its own: the fixture hands it to a single body, which makes the call and compares the
 * whole result. The rows probe the edges of start and limit, empty arguments, letter case, and
 * code page 936 text, where a match may begin only on a character boundary.
 */
#include "snippets/replace_subtext.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using snippets::CaseMode;
using snippets::kUnlimited;
using snippets::ReplaceSubtext;
using textconv::Text;

// Rows fill the fields by position, so swapping two of the same type, such as start and limit,
// would still compile and change what each row tests.
struct ReplaceCase {
    const char* name;
    Text text, subtext, replacement;
    // Counts from 1: in XaXa a start of 2 passes over the first X and gives Xaya. Values below 1
    // act as 1, and one past the end replaces nothing.
    int start;
    // Caps the replacements made: 2 turns XXX into yyX, and 0 leaves it alone.
    int limit;
    CaseMode mode;
    Text expected;
};

class ReplaceSubtextTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceSubtextTest, Replaces) {
    const auto& c = GetParam();
    EXPECT_EQ(ReplaceSubtext(c.text, c.subtext, c.replacement, c.start, c.limit, c.mode), c.expected);
}

constexpr auto S = CaseMode::Sensitive;
constexpr auto I = CaseMode::AsciiInsensitive;

// In lone_lead_then_match, D6 takes the first 5A as its trail byte, so only the second 5A, a Z of
// its own, becomes 79.
INSTANTIATE_TEST_SUITE_P(
    Vectors, ReplaceSubtextTest,
    testing::Values(
        ReplaceCase{"all", Text("aXbXc"), Text("X"), Text("--"), 1, kUnlimited, S, Text("a--b--c")},
        ReplaceCase{"limit_two", Text("XXX"), Text("X"), Text("y"), 1, 2, S, Text("yyX")},
        ReplaceCase{"limit_zero", Text("XXX"), Text("X"), Text("y"), 1, 0, S, Text("XXX")},
        ReplaceCase{"start_skips_prefix", Text("XaXa"), Text("X"), Text("y"), 2, kUnlimited, S, Text("Xaya")},
        ReplaceCase{"start_below_one", Text("XaXa"), Text("X"), Text("y"), -5, kUnlimited, S, Text("yaya")},
        ReplaceCase{"start_at_length", Text("abX"), Text("X"), Text("y"), 3, kUnlimited, S, Text("aby")},
        ReplaceCase{"start_past_end", Text("abX"), Text("X"), Text("y"), 4, kUnlimited, S, Text("abX")},
        ReplaceCase{"empty_text", Text(), Text("X"), Text("y"), 1, kUnlimited, S, Text()},
        ReplaceCase{"empty_subtext", Text("abc"), Text(), Text("y"), 1, kUnlimited, S, Text("abc")},
        ReplaceCase{"empty_replacement_deletes", Text("a--b"), Text("--"), Text(), 1, kUnlimited, S, Text("ab")},
        ReplaceCase{"case_sensitive_misses", Text("ABab"), Text("ab"), Text("x"), 1, kUnlimited, S, Text("ABx")},
        ReplaceCase{"ascii_insensitive", Text("ABab"), Text("ab"), Text("x"), 1, kUnlimited, I, Text("xx")},
        ReplaceCase{"no_rescan_of_replacement", Text("aa"), Text("a"), Text("aa"), 1, kUnlimited, S, Text("aaaa")},
        ReplaceCase{"subtext_longer_than_text", Text("ab"), Text("abc"), Text("x"), 1, kUnlimited, S, Text("ab")},
        // 旺 is CD FA and 风 B7 E7: the bytes FA B7 straddle two characters
        // and must not match.
        ReplaceCase{"never_splits_a_character", gbk("旺风"), hexText("FA B7"), Text("!"), 1, kUnlimited, S, gbk("旺风")},
        ReplaceCase{"chinese_token", gbk("a旺旺号码b旺旺号码"), gbk("旺旺号码"), Text("X"), 1, 2, I, Text("aXbX")},
        // Folding applies to ASCII letters only: E4 and C4 are different bytes.
        ReplaceCase{"high_bytes_not_folded", hexText("E4 41"), hexText("C4 61"), Text("x"), 1, kUnlimited, I, hexText("E4 41")},
        // A lead byte that ends the text is copied alone, not with a byte past the end.
        ReplaceCase{"lone_lead_byte_at_end", hexText("41 42 D6"), Text("Z"), Text("y"), 1, kUnlimited, S, hexText("41 42 D6")},
        ReplaceCase{"lone_lead_then_match", hexText("D6 5A 5A"), Text("Z"), Text("y"), 1, kUnlimited, S, hexText("D6 5A 79")}),
    testsupport::caseName);

} // namespace
