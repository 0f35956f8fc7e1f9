// Base64 round trips (the vectors of the code and Base64 operations are in
// converter_vectors_test.cpp).
#include "test_support.h"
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
    // Lengths 0 to 200 take in the empty input and every remainder modulo 3, so each padding case
    // is met.
    for (std::size_t length = 0; length <= 200; ++length) {
        std::string original(length, '\0');
        for (char& b : original) b = static_cast<char>(random() & 0xFF);
        Bytes data(original);
        Text encoded = conv.Base64Encode(data);
        // Base64Encode grows its argument in place to a multiple of three: 4 bytes become (4 + 2)
        // / 3 * 3 = 6, while 0 stays 0.
        EXPECT_EQ(data.size(), (length + 2) / 3 * 3) << length;
        EXPECT_EQ(data.view().substr(0, length), original) << length;

        // Base64Decode can rewrite its argument, so a copy is kept to show that text without
        // breaks stays unchanged.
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
    // The last, shorter piece gets a break too, so the text also ends in CRLF.
    for (std::size_t i = 0; i < encoded.size(); i += 76) broken += encoded.str().substr(i, 76) + "\r\n";
    Text text(broken);
    EXPECT_EQ(conv.Base64Decode(text), Bytes(original));
    EXPECT_EQ(text, encoded);
}

} // namespace
