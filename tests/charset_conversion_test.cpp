// Charset conversions beyond their vectors (converter_vectors_test.cpp):
// round trips between code page 936, UTF-16LE and UTF-8, and the
// simplified/traditional Chinese mapping on every text, from several threads
// at once. Whichever dictionaries the build maps by (OpenCC's library, or
// the ones compiled in): opencc_variants_test.cpp holds the two to each other.
#include "random_text.h"
#include "test_support.h"
#include "textconv/gbk_chars.h"
#include "textconv/text_converter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
using textconv::Text;
using textconv::TextConverter;

TEST(CharsetRoundTrip, Utf16ToGbkUndoesGbkToUtf16ForValidText) {
    TextConverter conv;
    std::mt19937 rng(20240601);
    for (int i = 0; i < 3000; ++i) {
        const Text t = randomCp936Text(rng);
        ASSERT_EQ(conv.Utf16ToGbk(conv.GbkToUtf16(t)), t);
        ASSERT_EQ(conv.Utf8ToGbk(conv.TextToUtf8(t)), t);
        if (!t.empty()) {
            ASSERT_EQ(conv.TextToUtf16(t), conv.AnsiToUtf16(t));
        }
    }
}

TEST(ChineseVariants, EveryTextKeepsItsLength) {
    TextConverter conv;
    std::mt19937 rng(7);
    for (int i = 0; i < 600; ++i) {
        const Text t = i % 2 ? randomCp936Text(rng) : randomByteText(rng);
        ASSERT_EQ(conv.SimplifiedToTraditional(t).size(), t.size()) << toHex(t.view());
        ASSERT_EQ(conv.TraditionalToSimplified(t).size(), t.size()) << toHex(t.view());
    }
}

TEST(ChineseVariants, FirstUseFromSeveralThreadsAtOnce) {
    // Run alone (as ctest runs each test), this is the first use: the threads
    // race to load the dictionaries, which must happen once and safely.
    const TextConverter conv;
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (conv.SimplifiedToTraditional(gbk("中国")) != gbk("中國")) ++wrong;
                if (conv.TraditionalToSimplified(gbk("中國")) != gbk("中国")) ++wrong;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(Cp936PrefixLength, NeverSplitsADoubleByteCharacter) {
    const std::string s = fromHex("41 D6 D0 80 42 B9 FA");
    const std::size_t expected[] = {0, 1, 1, 3, 4, 5, 5, 7, 7};
    for (std::size_t limit = 0; limit < std::size(expected); ++limit)
        EXPECT_EQ(textconv::gbk::prefixLength(s, limit), expected[limit]) << limit;
}

} // namespace
