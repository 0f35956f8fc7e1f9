// Base64 round trips, and the message pump that decoding hands control to
// (the vectors of the code and Base64 operations are in
// converter_vectors_test.cpp).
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
