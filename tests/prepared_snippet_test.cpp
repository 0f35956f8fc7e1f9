// The prepared snippet of a batch against the generator it was read off:
// byte-identical for hostile accounts and hover texts, and refused for a
// maker whose snippets are not fixed pieces around the encoded account.
#include "collecting_snippet_sink.h"
#include "snippets/prepared_snippet.h"
#include "snippets/snippet_generator.h"
#include "test_support.h"
#include "textconv/utf8_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using snippets::PreparedSnippet;
using snippets::SnippetGenerator;
using textconv::Text;
using textconv::textFromUtf8;
using textconv::utf8FromText;

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Accounts as batch lines give them: well-formed UTF-8 without a zero byte.
const std::vector<std::string> kAccounts = {
    "a", "b", "z", "Zz 9中~é",                // the letters the pieces are read off, and the check
    "旺旺号码", "提示信息", "风格",           // the templates' own tokens
    "a&s=2\" ><script>", "[/url][url=x]", "%E4%B8%AD", "&amp;", // markup and escapes
    " ", "\t", "a\rb", "\x7F", "~", "{|}",  // escaped bytes
    "我们", "店铺名:客服1", "€", "·", "—", "\xC2\x80", "\xEF\xBF\xBD", "\xEE\x80\x80", // 936 and its edges
    "😀", "a😀b", "u\xCC\x88\xCC\x81",     // outside 936; combining marks kept apart
    repeat("中", 20000) + "z",              // longer than a stretch, cut between characters
    repeat("ab😀", 5000), repeat("x", 16384), repeat("x", 16385), repeat("é", 8193),
};

const std::vector<std::string> kHovers = {
    "", "点击这里给我发消息", "a", "b", "ab", "提示信息", "旺旺号码", "风格", "风格提示信息旺旺号码",
    "\"><img src=x>", "&quot;&", "%s %E4", "有事请留言 <b>", repeat("提示信息a", 3000),
};

struct Made {
    std::string name;
    PreparedSnippet::Make make;
};

std::vector<Made> makers(SnippetGenerator& gen, const Text& hover) {
    return {
        {"web style 1", [&gen, hover](std::string_view a) { return utf8FromText(gen.MakeWebCode(textFromUtf8(a), hover, true)); }},
        {"web style 2", [&gen, hover](std::string_view a) { return utf8FromText(gen.MakeWebCode(textFromUtf8(a), hover, false)); }},
        {"forum", [&gen](std::string_view a) { return utf8FromText(gen.MakeForumCode(textFromUtf8(a))); }},
        {"chat", [&gen](std::string_view a) { return utf8FromText(gen.MakeChatAddress(textFromUtf8(a))); }},
    };
}

TEST(PreparedSnippet, WritesWhatTheGeneratorMakesForHostileInput) {
    Text last;
    // A status host that holds the tokens too.
    for (const std::string host : {"h.example", "旺旺号码.风格.example"}) {
        SnippetGenerator gen(last, host);
        using snippets::StatusService, snippets::StatusSite;
        for (const snippets::ServiceProfile profile :
             {snippets::ServiceProfile{StatusService::Classic, StatusSite::Taobao},
              snippets::ServiceProfile{StatusService::Alicdn, StatusSite::Alibaba}}) {
            gen.setProfile(profile);
            for (const std::string& hover : kHovers) {
                for (const Made& m : makers(gen, textFromUtf8(hover))) {
                    std::optional<PreparedSnippet> prepared = PreparedSnippet::prepare(m.make);
                    ASSERT_TRUE(prepared) << m.name << " hover " << hover;
                    for (const std::string& account : kAccounts) {
                        CollectingSnippetSink out;
                        prepared->write(account, out);
                        EXPECT_LE(out.largestAsked, PreparedSnippet::largestRoom());
                        ASSERT_EQ(out.text, m.make(account))
                            << m.name << " host " << host << " hover " << hover.substr(0, 40) << " account "
                            << account.substr(0, 40);
                    }
                }
            }
        }
    }
}

// The pieces are read off two snippets and checked against a third: a maker
// whose snippets are something else is refused, and the batch then asks it
// for every account.
TEST(PreparedSnippet, RefusesSnippetsThatAreNotPiecesAroundTheAccount) {
    Text last;
    SnippetGenerator gen(last, "h.example");
    const auto encoded = [&gen](std::string_view a) { return utf8FromText(gen.encodeAccount(textFromUtf8(a))); };
    const std::vector<Made> refused = {
        {"account reversed", [&](std::string_view a) { std::string e = encoded(a); return "<" + std::string(e.rbegin(), e.rend()) + ">"; }},
        {"another set of kept bytes", [&](std::string_view a) {
             std::string e = encoded(a);
             for (std::size_t at; (at = e.find("%7E")) != std::string::npos;) e.replace(at, 3, "~");
             return "<" + e + ">";
         }},
        {"the account's length shown", [&](std::string_view a) { return std::to_string(a.size()) + encoded(a); }},
        {"letters that differ elsewhere", [&](std::string_view a) { return encoded(a) + (a == "a" ? "x" : "y"); }},
    };
    for (const Made& m : refused) EXPECT_FALSE(PreparedSnippet::prepare(m.make)) << m.name;
    EXPECT_TRUE(PreparedSnippet::prepare([&](std::string_view a) { return "<" + encoded(a) + ">"; }));
}

} // namespace
