/*
 * The tests compare whole snippets, byte for byte, with expected texts for fixed accounts, hover
 * texts and service profiles. A shared fixture holds a generator on a made-up host and builds the
 * expected classic web and forum texts from pieces that are already escaped, so a table row needs
 * to state only the escaped form. Each parameterised suite runs one test body over its table, and
 * the CDN rows spell out their texts in full. The last tests cover changing the profile back and
 * forth, looking names up and escaping on its own.
 */
#include "snippets/snippet_generator.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

using snippets::SnippetGenerator;

// GoogleTest builds a new fixture for each test and each table row, so a profile set in one never
// reaches another.
class SnippetGeneratorTest : public testing::Test {
protected:
    SnippetGenerator gen{"h.example"};

    // Nothing is escaped here: callers pass the uid percent-encoded and the alt text HTML-escaped,
    // or the comparison would prove nothing. The uid and the style each appear twice, in the link
    // and in the picture's address. The space before the first ">" belongs to the classic form.
    static std::string web(const std::string& uid, const std::string& style, const std::string& alt) {
        return "<a target=\"_blank\" href=\"http://h.example/msg.ww?v=2&uid=" + uid + "&s=" + style +
               "\" ><img border=\"0\" src=\"http://h.example/online.ww?v=2&uid=" + uid + "&s=" + style +
               "\" alt=\"" + alt + "\" /></a>";
    }
    // The style is fixed at 1 because the forum code takes no style argument.
    static std::string forum(const std::string& uid) {
        return "[url=http://h.example/msg.ww?v=2&uid=" + uid + "&s=1][img]http://h.example/online.ww?v=2&uid=" +
               uid + "&s=1[/img][/url]";
    }
};

TEST_F(SnippetGeneratorTest, WorkedExample) {
    EXPECT_EQ(gen.MakeWebCode("abc", "hello", true), web("abc", "1", "hello"));
    EXPECT_EQ(gen.MakeForumCode("abc"), forum("abc"));
    EXPECT_EQ(gen.MakeChatAddress("abc"), "http://h.example/msg.ww?v=2&uid=abc&s=1");
}

TEST_F(SnippetGeneratorTest, SecondStyleOnlyChangesTheWebCode) {
    // The same kind of text is treated in two ways: in the addresses 我 becomes its three UTF-8
    // bytes, %E6%88%91, while the Chinese hover text stands in the alt attribute as it is.
    EXPECT_EQ(gen.MakeWebCode("我们", "点击这里给我发消息", false),
              web("%E6%88%91%E4%BB%AC", "2", "点击这里给我发消息"));
    EXPECT_EQ(gen.MakeForumCode("我们"), forum("%E6%88%91%E4%BB%AC"));
}

struct AccountCase {
    const char* name;
    std::string account;
    // The account as it must appear in an address.
    std::string uid;
};

// WithParamInterface adds GetParam() without bringing in a second testing::Test base, so the
// fixture's generator and helpers can be used beside it.
class AccountEncodingTest : public SnippetGeneratorTest, public testing::WithParamInterface<AccountCase> {};

// Every character that could end the value, add a query key, or leave the
// attribute or the tag is escaped; letters, digits, "-", "." and "_" pass.
TEST_P(AccountEncodingTest, AccountIsStrictlyPercentEncodedEverywhere) {
    const auto& c = GetParam();
    // The encoder is checked alone before the three outputs, so a failure here points at the
    // encoding and one only below points at how a snippet is put together.
    EXPECT_EQ(snippets::encodeAccount(c.account), c.uid);
    EXPECT_EQ(gen.MakeWebCode(c.account, "t", true), web(c.uid, "1", "t"));
    EXPECT_EQ(gen.MakeForumCode(c.account), forum(c.uid));
    EXPECT_EQ(gen.MakeChatAddress(c.account), "http://h.example/msg.ww?v=2&uid=" + c.uid + "&s=1");
}

// Take "x&s=2#y": left as it is, it would end the uid at "x", add a second "s" key and start a
// fragment. Escaped to "x%26s%3D2%23y", it stays one value. The percent sign is escaped as well,
// so "50%?" gives "50%25%3F" and decodes to the same text.
INSTANTIATE_TEST_SUITE_P(
    Accounts, AccountEncodingTest,
    testing::Values(AccountCase{"plain", "Shop-01.a_b", "Shop-01.a_b"},
                    AccountCase{"chinese", "我们", "%E6%88%91%E4%BB%AC"},
                    AccountCase{"space", "a b", "a%20b"},
                    AccountCase{"spaces_only", "  ", "%20%20"},
                    AccountCase{"query_injection", "x&s=2#y", "x%26s%3D2%23y"},
                    AccountCase{"percent_and_question", "50%?", "50%25%3F"},
                    AccountCase{"attribute_breakout", "a\" onmouseover=\"x", "a%22%20onmouseover%3D%22x"},
                    AccountCase{"bbcode_breakout", "a][url=evil]", "a%5D%5Burl%3Devil%5D"},
                    AccountCase{"tags", "<b>", "%3Cb%3E"},
                    AccountCase{"slash_tilde", "a/b~", "a%2Fb%7E"},
                    AccountCase{"token_text_as_account", "风格", "%E9%A3%8E%E6%A0%BC"},
                    // Beyond code page 936: the account's own UTF-8, nothing normalised.
                    AccountCase{"cjk_extension_b", "𪚥", "%F0%AA%9A%A5"},
                    AccountCase{"hangul", "한국", "%ED%95%9C%EA%B5%AD"},
                    AccountCase{"emoji_with_skin_tone", "👍🏽", "%F0%9F%91%8D%F0%9F%8F%BD"},
                    AccountCase{"combining_accent_kept_apart", "e\u0301", "e%CC%81"},
                    AccountCase{"precomposed_accent", "\u00E9", "%C3%A9"},
                    AccountCase{"no_break_space", "a\u00A0b", "a%C2%A0b"}),
    testsupport::caseName);

struct HoverCase {
    const char* name;
    std::string hover;
    // The hover text as it must stand between the quotes of the alt attribute.
    std::string alt;
};

class HoverTextTest : public SnippetGeneratorTest, public testing::WithParamInterface<HoverCase> {};

// The account and the style stay the same for every row, so a difference can come only from the
// hover text.
TEST_P(HoverTextTest, HoverTextIsKeptAsTypedAndEscaped) {
    EXPECT_EQ(gen.MakeWebCode("abc", GetParam().hover, false), web("abc", "2", GetParam().alt));
}

// Text that already looks escaped is escaped again: "&amp;" becomes "&amp;amp;", which a browser
// shows as the "&amp;" that was typed. "#%]" passes unchanged because it has no meaning inside an
// HTML attribute. An empty hover text still leaves an empty alt attribute in place.
INSTANTIATE_TEST_SUITE_P(
    Hovers, HoverTextTest,
    testing::Values(HoverCase{"empty", "", ""},
                    HoverCase{"hint", "点击这里给我发消息", "点击这里给我发消息"},
                    HoverCase{"style_token_stays", "风格一", "风格一"},
                    HoverCase{"account_token_stays", "旺旺号码", "旺旺号码"},
                    HoverCase{"hover_token_stays", "提示信息", "提示信息"},
                    HoverCase{"quote", "say \"hi\"", "say &quot;hi&quot;"},
                    HoverCase{"markup", "<script>&", "&lt;script&gt;&amp;"},
                    HoverCase{"already_escaped", "&amp;", "&amp;amp;"},
                    HoverCase{"hash_percent_bracket", "#%]", "#%]"},
                    // Beyond code page 936: as typed, every character of it.
                    HoverCase{"emoji_and_chinese", "欢迎👍🏽光临", "欢迎👍🏽光临"},
                    HoverCase{"thai_and_arabic", "สวัสดี مرحبا", "สวัสดี مرحبا"},
                    HoverCase{"combining_accent", "cafe\u0301", "cafe\u0301"}),
    testsupport::caseName);

// The CDN service: HTTPS on its own host whatever the status host, "/msg.aw"
// and "/online.aw", the site key after the account and the charset last.
struct ProfileCase {
    const char* name;
    // Set on the fixture's generator before any of the three texts below is made.
    snippets::ServiceProfile profile;
    std::string web;   // account 我们, hover "点击这里给我发消息", second style
    std::string forum; // account 我们
    std::string chat;  // account 我们
};

class ServiceProfileTest : public SnippetGeneratorTest, public testing::WithParamInterface<ProfileCase> {};

// The profile is changed on a generator that already exists, so all three outputs must follow the
// current profile and not the one it was built with. The web code asks for the second style and
// carries s=2, while forum and chat stay at s=1.
TEST_P(ServiceProfileTest, EveryOutputNamesTheChosenService) {
    const auto& c = GetParam();
    gen.setProfile(c.profile);
    EXPECT_EQ(gen.MakeWebCode("我们", "点击这里给我发消息", false), c.web);
    EXPECT_EQ(gen.MakeForumCode("我们"), c.forum);
    EXPECT_EQ(gen.MakeChatAddress("我们"), c.chat);
}

// The UTF-8 bytes of 我们, percent-encoded, three to a character, as the addresses in the table
// below carry them.
const std::string kUidWe = "%E6%88%91%E4%BB%AC";

// The fixture's helpers know only the classic form, so these texts are written out. Besides its
// other keys, the CDN web code closes the link's opening tag without the space that the classic
// one has.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ServiceProfileTest,
    testing::Values(
        ProfileCase{"alicdn_taobao",
                    {snippets::StatusService::Alicdn, snippets::StatusSite::Taobao},
                    "<a target=\"_blank\" href=\"https://amos.alicdn.com/msg.aw?v=2&uid=" + kUidWe +
                        "&site=cntaobao&s=2&charset=utf-8\"><img border=\"0\" "
                        "src=\"https://amos.alicdn.com/online.aw?v=2&uid=" + kUidWe +
                        "&site=cntaobao&s=2&charset=utf-8\" alt=\"点击这里给我发消息\" /></a>",
                    "[url=https://amos.alicdn.com/msg.aw?v=2&uid=" + kUidWe +
                        "&site=cntaobao&s=1&charset=utf-8][img]https://amos.alicdn.com/online.aw?v=2&uid=" +
                        kUidWe + "&site=cntaobao&s=1&charset=utf-8[/img][/url]",
                    "https://amos.alicdn.com/msg.aw?v=2&uid=" + kUidWe + "&site=cntaobao&s=1&charset=utf-8"},
        ProfileCase{"alicdn_1688",
                    {snippets::StatusService::Alicdn, snippets::StatusSite::Alibaba},
                    "<a target=\"_blank\" href=\"https://amos.alicdn.com/msg.aw?v=2&uid=" + kUidWe +
                        "&site=cnalichn&s=2&charset=utf-8\"><img border=\"0\" "
                        "src=\"https://amos.alicdn.com/online.aw?v=2&uid=" + kUidWe +
                        "&site=cnalichn&s=2&charset=utf-8\" alt=\"点击这里给我发消息\" /></a>",
                    "[url=https://amos.alicdn.com/msg.aw?v=2&uid=" + kUidWe +
                        "&site=cnalichn&s=1&charset=utf-8][img]https://amos.alicdn.com/online.aw?v=2&uid=" +
                        kUidWe + "&site=cnalichn&s=1&charset=utf-8[/img][/url]",
                    "https://amos.alicdn.com/msg.aw?v=2&uid=" + kUidWe + "&site=cnalichn&s=1&charset=utf-8"},
        // The classic form has no site key: a chosen site changes nothing.
        ProfileCase{"classic_1688",
                    {snippets::StatusService::Classic, snippets::StatusSite::Alibaba},
                    "<a target=\"_blank\" href=\"http://h.example/msg.ww?v=2&uid=" + kUidWe +
                        "&s=2\" ><img border=\"0\" src=\"http://h.example/online.ww?v=2&uid=" + kUidWe +
                        "&s=2\" alt=\"点击这里给我发消息\" /></a>",
                    "[url=http://h.example/msg.ww?v=2&uid=" + kUidWe +
                        "&s=1][img]http://h.example/online.ww?v=2&uid=" + kUidWe + "&s=1[/img][/url]",
                    "http://h.example/msg.ww?v=2&uid=" + kUidWe + "&s=1"}),
    testsupport::caseName);

TEST_F(SnippetGeneratorTest, ProfileCanBeChangedAndChangedBack) {
    // Taken before any profile is set, so that it can serve as the reference for the last
    // comparison.
    const std::string classicWeb = gen.MakeWebCode("a", "b", true);
    EXPECT_EQ(gen.profile(), snippets::ServiceProfile{}) << "classic on Taobao unless told otherwise";
    gen.setProfile({snippets::StatusService::Alicdn, snippets::StatusSite::Alibaba});
    const std::string cdnWeb = gen.MakeWebCode("a", "b", true);
    EXPECT_NE(cdnWeb.find("https://amos.alicdn.com/online.aw?v=2&uid=a&site=cnalichn&s=1&charset=utf-8"),
              std::string::npos)
        << cdnWeb;
    // Empty braces make a default profile, the same value that the new generator was just shown to
    // hold. An exact match with the first text shows that nothing of the CDN profile stays behind.
    gen.setProfile({});
    EXPECT_EQ(gen.MakeWebCode("a", "b", true), classicWeb);
}

// A lookup neither trims nor folds case: "alicdn " and "CNTAOBAO" are refused. The two tables are
// also separate, so "cnalichn" names a site but no service, and "alicdn" a service but no site. A
// failed lookup gives a result that tests as false.
TEST(ServiceProfileNames, OnlyTheExactNamesAreKnown) {
    using snippets::kStatusServiceNames;
    using snippets::kStatusSiteNames;
    EXPECT_EQ(snippets::valueNamed(kStatusServiceNames, "classic"), snippets::StatusService::Classic);
    EXPECT_EQ(snippets::valueNamed(kStatusServiceNames, "alicdn"), snippets::StatusService::Alicdn);
    EXPECT_EQ(snippets::valueNamed(kStatusSiteNames, "cntaobao"), snippets::StatusSite::Taobao);
    EXPECT_EQ(snippets::valueNamed(kStatusSiteNames, "cnalichn"), snippets::StatusSite::Alibaba);
    for (const char* other : {"", "Classic", "alicdn ", "cnalichn", "amos.alicdn.com"})
        EXPECT_FALSE(snippets::valueNamed(kStatusServiceNames, other)) << other;
    for (const char* other : {"", "CNTAOBAO", "alicdn", "cnalichn\n"})
        EXPECT_FALSE(snippets::valueNamed(kStatusSiteNames, other)) << other;
    // The names are joined in one readable phrase, which this comparison fixes together with their
    // order.
    EXPECT_EQ(snippets::choices(kStatusServiceNames), "classic or alicdn");
}

TEST(EscapeHtmlAttribute, LeavesMultiByteCharactersWhole) {
    // UTF-8 continuation bytes start at 0x80, so none of & < > " can be one.
    EXPECT_EQ(snippets::escapeHtmlAttribute("中\"国😀"), "中&quot;国😀");
}

} // namespace
