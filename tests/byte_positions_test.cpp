// An edit box's selection in code page 936 bytes, found in the UTF-16 text.
#include "ui/byte_positions.h"
#include "test_support.h"
#include "textconv/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PositionCase {
    const char* name;
    std::u16string text;
    std::int64_t bytes;
    std::size_t expected;
};

class UnitIndexForByte : public testing::TestWithParam<PositionCase> {};

TEST_P(UnitIndexForByte, FindsTheBoundaryAtOrBeforeTheByte) {
    const auto& c = GetParam();
    EXPECT_EQ(ui::unitIndexForByte(c.text, c.bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitIndexForByte,
    testing::Values(
        PositionCase{"empty", u"", 5, 0},
        PositionCase{"ascii", u"abc", 2, 2},
        PositionCase{"zero", u"我们", 0, 0},
        // A Chinese character takes two bytes; a position inside it falls back
        // to its start.
        PositionCase{"after_chinese", u"a我们", 3, 2},
        PositionCase{"inside_chinese", u"a我们", 4, 2},
        PositionCase{"past_the_end", u"a我们", 99, 3},
        PositionCase{"negative_is_the_start", u"ab", -1, 0},
        // Outside code page 936: one "?" each, a surrogate pair kept whole.
        PositionCase{"emoji_is_one_byte", u"a\U0001F600b", 2, 3},
        PositionCase{"inside_no_pair", u"a\U0001F600b", 1, 1},
        PositionCase{"lone_surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b", 2, 2},
        PositionCase{"euro_is_one_byte", u"€我", 1, 1},
        PositionCase{"korean_is_outside", u"가a", 2, 2}),
    testsupport::caseName);

// The byte count agrees with the converter's own, character by character.
TEST(UnitIndexForByteWhole, TheWholeTextsLengthReachesItsEnd) {
    const std::u16string text = u"淘宝旺旺 Wangwang: 点击这里给我发消息 €\U0001F600";
    const std::string bytes = textconv::codepage::encodeCp936(text);
    EXPECT_EQ(ui::unitIndexForByte(text, static_cast<std::int64_t>(bytes.size())), text.size());
    EXPECT_LT(ui::unitIndexForByte(text, static_cast<std::int64_t>(bytes.size()) - 1), text.size());
}

} // namespace
