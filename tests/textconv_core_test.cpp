// The converter object itself: copies, release, and the text type.
// (The operations' vectors are in converter_vectors_test.cpp.)
#include "test_support.h"
#include "textconv/text_converter.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using textconv::Bytes;
using textconv::Text;
using textconv::TextConverter;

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
