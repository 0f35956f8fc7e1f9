// Area-position codes, internal codes and Base64, including what the Base64
// operations write back into their argument.
#include "test_support.h"
#include "textconv/message_pump.h"
#include "textconv/text_converter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace testsupport;
using textconv::Bytes;
using textconv::Text;
using textconv::TextConverter;

struct CodeCase {
    const char* name;
    Text input;
    std::string areaPosition;
    std::string internalHex;
};

class ChineseCodesTest : public testing::TestWithParam<CodeCase> {};

TEST_P(ChineseCodesTest, AreaPositionAndInternalCode) {
    TextConverter conv;
    const auto& c = GetParam();
    EXPECT_EQ(conv.AreaPositionCode(c.input), Text(c.areaPosition));
    EXPECT_EQ(conv.InternalCodeHex(c.input), Text(c.internalHex));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, ChineseCodesTest,
    testing::Values(CodeCase{"a_first", gbk("啊"), "1601", "B0A1"},
                    CodeCase{"zhong", gbk("中"), "5448", "D6D0"},
                    CodeCase{"guo", gbk("国"), "2590", "B9FA"},
                    CodeCase{"two_characters", gbk("中国"), "", "D6FA"},
                    CodeCase{"outside_gb2312", hexText("87 F8"), "", "87F8"},
                    CodeCase{"ascii", Text("A"), "", "141141"},
                    CodeCase{"two_ascii", Text("AB"), "", "141142"},
                    CodeCase{"empty", Text(), "", "100100"},
                    CodeCase{"first_pair", hexText("A1 A1"), "0101", "A1A1"},
                    CodeCase{"last_pair", hexText("F7 FE"), "8794", "F7FE"},
                    CodeCase{"area_zero", hexText("A0 A1"), "", "A0A1"},
                    CodeCase{"area_88", hexText("F8 A1"), "", "F8A1"},
                    CodeCase{"position_zero", hexText("B0 A0"), "", "B0A0"},
                    CodeCase{"position_95", hexText("B0 FF"), "", "B0FF"},
                    CodeCase{"del_and_euro", hexText("7F 80"), "", "17F80"},
                    CodeCase{"chinese_then_ascii", hexText("D6 D0 41"), "", "D6141"}),
    testsupport::caseName);

struct EncodeCase {
    const char* name;
    std::string input;
    std::string result;
    std::string argumentAfter;
};

class Base64EncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(Base64EncodeTest, EncodesAndPadsTheArgument) {
    TextConverter conv;
    const auto& c = GetParam();
    Bytes data = hexBytes(c.input);
    EXPECT_EQ(conv.Base64Encode(data), Text(c.result));
    EXPECT_EQ(data, hexBytes(c.argumentAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Base64EncodeTest,
    testing::Values(EncodeCase{"man", "4D 61 6E", "TWFu", "4D 61 6E"},
                    EncodeCase{"ma", "4D 61", "TWE=", "4D 61 00"},
                    EncodeCase{"m", "4D", "TQ==", "4D 00 00"},
                    EncodeCase{"zhong", "D6 D0", "1tA=", "D6 D0 00"},
                    EncodeCase{"empty", "", "", ""},
                    EncodeCase{"zeros", "00 00 00 00", "AAAAAA==", "00 00 00 00 00 00"},
                    EncodeCase{"last_two_letters", "FB FF", "+/8=", "FB FF 00"},
                    EncodeCase{"two_groups", "4D 61 6E 4D 61 6E", "TWFuTWFu", "4D 61 6E 4D 61 6E"}),
    testsupport::caseName);

struct DecodeCase {
    const char* name;
    Text input;
    std::string result;
    Text argumentAfter;
};

class Base64DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64DecodeTest, DecodesAndCleansTheArgument) {
    TextConverter conv;
    const auto& c = GetParam();
    Text text = c.input;
    EXPECT_EQ(conv.Base64Decode(text), hexBytes(c.result));
    EXPECT_EQ(text, c.argumentAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Base64DecodeTest,
    testing::Values(
        DecodeCase{"man", Text("TWFu"), "4D 61 6E", Text("TWFu")},
        DecodeCase{"one_pad", Text("TWE="), "4D 61", Text("TWE=")},
        DecodeCase{"two_pads", Text("TQ=="), "4D", Text("TQ==")},
        DecodeCase{"space", Text("TW Fu"), "4D 61 6E", Text("TWFu")},
        DecodeCase{"crlf", Text("TWFu\r\nTWFu"), "4D 61 6E 4D 61 6E", Text("TWFuTWFu")},
        // The missing fourth character counts as 0 and nothing is removed.
        DecodeCase{"no_pad", Text("TWE"), "4D 61 00", Text("TWE")},
        // A group that stops early but is not the last keeps its three bytes.
        DecodeCase{"pad_inside", Text("TQ==TWFu"), "4D 0F 40 4D 61 6E", Text("TQ==TWFu")},
        // The last group stops at once: four bytes go, one of the group before.
        DecodeCase{"pad_alone_at_end", Text("TWFu="), "4D 61", Text("TWFu=")},
        DecodeCase{"empty", Text(), "", Text()},
        // After its stop a group keeps the previous group's values ("F", "u").
        DecodeCase{"values_kept_between_groups", Text("TWFuT===TWFu"), "4D 61 6E 4F D1 6E 4D 61 6E",
                   Text("TWFuT===TWFu")},
        DecodeCase{"removal_stops_at_empty", Text("="), "", Text("=")},
        DecodeCase{"full_width_space", gbk("TW　Fu"), "4D 61 6E", Text("TWFu")},
        // Only a real A1 A1 character goes: here the A1 bytes end 啊 and begin
        // another character.
        DecodeCase{"a1_a1_across_characters", hexText("B0 A1 A1 B0"), "", hexText("B0 A1 A1 B0")},
        DecodeCase{"a1_a1_then_lone_lead", hexText("A1 A1 A1"), "", hexText("A1")},
        DecodeCase{"a1_a1_after_ascii", hexText("54 A1 A1 51 3D 3D"), "4D", Text("TQ==")},
        // A lead byte that nothing valid follows stands alone; the space goes.
        DecodeCase{"lead_byte_then_space", hexText("81 20 41"), "", hexText("81 41")},
        // Lone line breaks stay and stop their group like any other byte.
        DecodeCase{"lone_lf_at_end", Text("TWFu\n"), "4D 61", Text("TWFu\n")},
        DecodeCase{"lone_cr_inside", Text("TWFu\rTWFu"), "4D 61 6E 35 61 6E B8 00 00", Text("TWFu\rTWFu")},
        // Spaces go first, so a pair they held apart goes too; one pass only.
        DecodeCase{"space_inside_crlf", Text("TW\r \nFu"), "4D 61 6E", Text("TWFu")},
        // ...and full-width spaces after the spaces: A1 20 A1 becomes A1 A1 and goes.
        DecodeCase{"space_inside_full_width", hexText("54 A1 20 A1 57"), "4D 60 00", Text("TW")},
        DecodeCase{"crlf_one_pass", Text("TWFu\r\r\n\n"), "4D 61", Text("TWFu\r\n")},
        DecodeCase{"chinese_character", gbk("中"), "", gbk("中")},
        // Longer texts are searched for blanks sixteen bytes at a time.
        DecodeCase{"space_in_a_long_text", Text("TWFuTWFuTW FuTWFuTWFu"), "4D 61 6E 4D 61 6E 4D 61 6E 4D 61 6E 4D 61 6E",
                   Text("TWFuTWFuTWFuTWFuTWFu")},
        DecodeCase{"full_width_space_in_a_long_text", gbk("TWFuTWFu　TWFuTWFuTWFu"),
                   "4D 61 6E 4D 61 6E 4D 61 6E 4D 61 6E 4D 61 6E", Text("TWFuTWFuTWFuTWFuTWFu")}),
    testsupport::caseName);

TEST(Base64RoundTrip, DecodeGivesBackTheBytesBeforePadding) {
    TextConverter conv;
    std::mt19937 random(20240605);
    for (std::size_t length = 0; length <= 200; ++length) {
        std::string original(length, '\0');
        for (char& b : original) b = static_cast<char>(random() & 0xFF);
        Bytes data(original);
        Text encoded = conv.Base64Encode(data);
        EXPECT_EQ(data.size(), (length + 2) / 3 * 3) << length;
        EXPECT_EQ(data.view().substr(0, length), original) << length;

        const Text clean = encoded;
        EXPECT_EQ(conv.Base64Decode(encoded), Bytes(original)) << length;
        EXPECT_EQ(encoded, clean) << length;
    }
}

TEST(Base64RoundTrip, LineBrokenTextDecodesAndLosesItsBreaks) {
    TextConverter conv;
    std::mt19937 random(7);
    std::string original(1000, '\0');
    for (char& b : original) b = static_cast<char>(random() & 0xFF);
    Bytes data(original);
    const Text encoded = conv.Base64Encode(data);
    std::string broken;
    for (std::size_t i = 0; i < encoded.size(); i += 76) broken += encoded.str().substr(i, 76) + "\r\n";
    Text text(broken);
    EXPECT_EQ(conv.Base64Decode(text), Bytes(original));
    EXPECT_EQ(text, encoded);
}

// The steps a decode hands to the message pump, collected by a plain function.
class MessagePumpCalls : public testing::Test {
protected:
    static inline std::vector<std::uint64_t> steps;
    static void record(std::uint64_t step) { steps.push_back(step); }

    void SetUp() override {
        steps.clear();
        previous_ = textconv::installMessagePump(&record);
    }
    void TearDown() override { textconv::installMessagePump(previous_); }

private:
    textconv::MessagePump previous_ = nullptr;
};

TEST_F(MessagePumpCalls, DecodeHandsOverOnceAfterEveryGroup) {
    TextConverter conv;
    const std::vector<std::pair<Text, std::vector<std::uint64_t>>> cases{
        {Text(), {}},
        {Text("TWFu"), {0}},
        {Text("TWFuTWFuTW"), {0, 1, 2}},
        {Text("TWFu="), {0, 1}},
        {Text("TQ==TWFu"), {0, 1}},
        {Text("TW Fu\r\n"), {0}}, // groups are counted in the cleaned text
    };
    for (const auto& [input, expected] : cases) {
        steps.clear();
        Text text = input;
        conv.Base64Decode(text);
        EXPECT_EQ(steps, expected) << input.str();
    }
}

TEST_F(MessagePumpCalls, NothingElseHandsOver) {
    TextConverter conv;
    Bytes data{0x4D, 0x61};
    conv.Base64Encode(data);
    conv.UrlEncodeUtf8(Text("a b"));
    conv.KeyNameToCode(gbk("回车键"));
    EXPECT_TRUE(steps.empty());
}

TEST(MessagePump, WithoutAPumpDecodingJustDecodes) {
    const auto previous = textconv::installMessagePump(nullptr);
    TextConverter conv;
    Text text("TWFuTWFu");
    EXPECT_EQ(conv.Base64Decode(text), hexBytes("4D 61 6E 4D 61 6E"));
    EXPECT_EQ(textconv::installMessagePump(previous), nullptr);
}

} // namespace
