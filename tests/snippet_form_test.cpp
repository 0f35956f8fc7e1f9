// Snippets written from their pieces: read back as a browser reads them, every
// "uid" value is the account and the alt value the hover text, byte for byte,
// however hostile or long they are and whatever they hold beyond code page
// 936; the rest of the snippet never depends on them. A batch writes in
// parts no larger than its buffer.
#include "collecting_snippet_sink.h"
#include "snippet_reading.h"
#include "snippets/snippet_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using snippets::SnippetForm;
using snippets::SnippetGenerator;

std::string repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

const std::vector<std::string> kAccounts = {
    "a", "Zz 9中~é", "旺旺号码", "提示信息", "风格",                      // the old templates' own tokens
    "a&s=2\" ><script>", "[/url][url=x]", "%E4%B8%AD", "&amp;", "uid=x&", // markup, escapes, keys
    " ", "\t", "a\rb", "\x7F", "~", "{|}", std::string("a\0b", 3),        // escaped bytes, a zero byte
    "我们", "店铺名:客服1", "€", "·", "\xC2\x80", "\xEF\xBF\xBD",
    "👍🏽", "🇨🇳", "👨‍👩‍👧", "❤️", "𪚥", "한국상점", "สวัสดี", "مرحبا", "e\u0301", "\uE000", "\u00A0•ẞ",
    "\xFF\xFE", // no UTF-8: the batch refuses it, the generator still escapes it
    repeat("中", 20000) + "z", repeat("ab😀", 5000), repeat("x", 16384), repeat("x", 16385), repeat("é", 8193),
};

const std::vector<std::string> kHovers = {
    "", "点击这里给我发消息", "风格", "旺旺号码", "提示信息", "\"><img src=x>", "&quot;&", "uid=1&s=2",
    "欢迎👍🏽光临", "e\u0301", repeat("提示信息a", 3000),
};

TEST(SnippetForm, EveryAccountAndHoverTextReadsBackWhole) {
    for (const std::string host : {"h.example", "旺旺号码.风格.example"}) {
        SnippetGenerator gen(host);
        using snippets::StatusService, snippets::StatusSite;
        for (const snippets::ServiceProfile profile :
             {snippets::ServiceProfile{StatusService::Classic, StatusSite::Taobao},
              snippets::ServiceProfile{StatusService::Alicdn, StatusSite::Alibaba}}) {
            gen.setProfile(profile);
            for (const std::string& hover : kHovers) {
                struct Kind {
                    const char* name;
                    SnippetForm form;
                    std::size_t uids, alts;
                };
                std::vector<Kind> kinds = {{"web style 1", gen.webForm(hover, true), 2, 1},
                                           {"web style 2", gen.webForm(hover, false), 2, 1},
                                           {"forum", gen.forumForm(), 2, 0},
                                           {"chat", gen.chatForm(), 1, 0}};
                for (Kind& kind : kinds) {
                    const std::string shape = snippetreading::read(kind.form.make("a")).shape;
                    for (const std::string& account : kAccounts) {
                        CollectingSnippetSink out;
                        kind.form.write(account, out);
                        EXPECT_LE(out.largestAsked, SnippetForm::largestRoom());
                        ASSERT_EQ(out.text, kind.form.make(account)) << kind.name;
                        const snippetreading::ReadSnippet read = snippetreading::read(out.text);
                        const std::string where = std::string(kind.name) + " host " + host + " hover " +
                                                  hover.substr(0, 40) + " account " + account.substr(0, 40);
                        EXPECT_TRUE(read.wellFormed) << where;
                        ASSERT_EQ(read.uids, std::vector<std::string>(kind.uids, account)) << where;
                        ASSERT_EQ(read.alts, std::vector<std::string>(kind.alts, hover)) << where;
                        ASSERT_EQ(read.shape, shape) << where;
                    }
                }
            }
        }
    }
}

// The single snippets are the forms filled in.
TEST(SnippetForm, TheGeneratorsSnippetsAreItsFormsFilledIn) {
    const SnippetGenerator gen("h.example");
    for (const std::string& account : kAccounts) {
        EXPECT_EQ(gen.MakeWebCode(account, "提示", false), gen.webForm("提示", false).make(account));
        EXPECT_EQ(gen.MakeForumCode(account), gen.forumForm().make(account));
        EXPECT_EQ(gen.MakeChatAddress(account), gen.chatForm().make(account));
    }
}

} // namespace
