// Snippets of both status services, both sites and all three kinds, read back
// the way their readers take them: the web code through libxml2's HTML parser,
// every address through QUrl, the forum code by its tag structure. Accounts
// and hover texts are hostile; the generator and the command line must give
// the same bytes.
#include "run_process.h"
#include "snippets/snippet_generator.h"
#include "test_support.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Each read back exactly as typed, every character of it.
struct Input {
    // Becomes the last part of the test's name, so it keeps to letters, digits and underscores.
    const char* name;
    std::string account; // UTF-8
    std::string hover;
    // True stands for style 1 and false for style 2. Only the web code uses it, since forum and
    // chat addresses carry style 1 whatever the input.
    bool firstStyle;
};

// Several rows would change the structure if one character went unescaped. In "x&s=2#top" the
// account would add a key and a fragment, and "&lt" without its semicolon could still be read as
// "<" by an HTML parser.
const Input kInputs[] = {
    {"plain", "shop-01", "hello", true},
    {"quotes", "a\"b'c", "say \"hi\", it's", false},
    {"ampersand_hash", "x&s=2#top", "a&b #1 &amp; &lt", true},
    {"brackets", "a]b[/url][img]", "[/img]]", false},
    {"spaces", " a  b ", "  two  spaces ", true},
    {"chinese", "我们的店", "点击这里给我发消息", false},
    {"emoji_and_hangul", "a😀한", "😀 한", true},
    {"emoji_sequences", "👨‍👩‍👧🇨🇳👍🏽❤️", "欢迎👍🏽光临", false},
    {"cjk_extension_b_thai_arabic", "𪚥ไทย", "مرحبا 𠀀", true},
    {"combining_and_private_use", "e\u0301\uE000", "cafe\u0301", false},
    {"no_break_space_bullet_sharp_s", "a\u00A0b•ẞ", "\u00A0•ẞ", true},
    {"markup_percent", "<b>50%</b>", "<script>alert(1)</script> 100%", false},
    {"template_tokens", "风格", "旺旺号码 提示信息 风格", true},
};

enum class Kind { Web, Forum, Chat };
// The text serves twice, as the command given to the program and as part of the test's name.
const std::pair<const char*, Kind> kKinds[] = {{"web", Kind::Web}, {"forum", Kind::Forum}, {"chat", Kind::Chat}};
const char* const kServices[] = {"classic", "alicdn"};
const char* const kSites[] = {"cntaobao", "cnalichn"};

using Case = std::tuple<const char*, const char*, std::pair<const char*, Kind>, Input>;

// GoogleTest needs a unique name for each combination; the first is "classic_cntaobao_web_plain".
std::string caseName(const testing::TestParamInfo<Case>& info) {
    const auto& [service, site, kind, input] = info.param;
    return std::string(service) + "_" + site + "_" + kind.first + "_" + input.name;
}

class SnippetReadback : public testing::TestWithParam<Case> {
protected:
    const char* service() const { return std::get<0>(GetParam()); }
    const char* site() const { return std::get<1>(GetParam()); }
    Kind kind() const { return std::get<2>(GetParam()).second; }
    const Input& input() const { return std::get<3>(GetParam()); }
    // The name is turned into a std::string because comparing two const char* would compare
    // addresses, not letters.
    bool cdn() const { return std::string(service()) == "alicdn"; }

    std::string fromGenerator() const {
        // The build's host is passed for both services, though the CDN addresses are expected to
        // name their own host. The lookups are dereferenced unchecked, which holds because the
        // names come from the two arrays above.
        const snippets::SnippetGenerator gen(STATUS_HOST,
                                             {*snippets::valueNamed(snippets::kStatusServiceNames, service()),
                                              *snippets::valueNamed(snippets::kStatusSiteNames, site())});
        const std::string& account = input().account;
        switch (kind()) {
        case Kind::Web: return gen.MakeWebCode(account, input().hover, input().firstStyle);
        case Kind::Forum: return gen.MakeForumCode(account);
        case Kind::Chat: return gen.MakeChatAddress(account);
        }
        // Reached by none of the three kinds; it gives the function a value on every path.
        return {};
    }

    testsupport::ProcessResult fromCommandLine() const {
        std::vector<std::string> args{ZEMBROLT_CLI, std::get<2>(GetParam()).first, "--account", input().account};
        // Hover text and style go only to the web command, matching the arguments the generator
        // takes for each kind.
        if (kind() == Kind::Web) {
            args.insert(args.end(), {"--hover", input().hover, "--style", input().firstStyle ? "1" : "2"});
        }
        args.insert(args.end(), {"--service", service(), "--site", site()});
        return testsupport::runProcess(args);
    }

    // The address a browser would request: the service's scheme, host and
    // path, and exactly the service's keys in its order.
    void expectAddress(const std::string& address, bool message, const std::string& style) const {
        // The web and forum checks call this twice, so the trace tells which of the two addresses
        // failed.
        SCOPED_TRACE(address);
        // Strict mode rejects a malformed address, where Qt's default mode would try to repair it
        // and hide the error.
        const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
        // A raw space or Chinese character would come back percent-encoded here and so differ from
        // the address.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), address) << "needs no further encoding";
        EXPECT_EQ(url.scheme().toStdString(), cdn() ? "https" : "http");
        EXPECT_EQ(url.host().toStdString(), cdn() ? "amos.alicdn.com" : STATUS_HOST);
        // QUrl gives -1 when the address names no port.
        EXPECT_EQ(url.port(), -1);
        EXPECT_TRUE(url.userInfo().isEmpty());
        EXPECT_FALSE(url.hasFragment());
        const std::string path = cdn() ? (message ? "/msg.aw" : "/online.aw") : (message ? "/msg.ww" : "/online.ww");
        EXPECT_EQ(url.path().toStdString(), path);

        Pairs keys;
        // The list keeps the order of the keys and any duplicates, which a map would lose.
        // Decoding comes after the query is split, so an escaped "&" inside the account does not
        // start a new key.
        for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
            keys.emplace_back(key.toStdString(), value.toStdString());
        // For the account "x&s=2#top" in the classic first style this is v=2, uid=x&s=2#top and
        // s=1: three pairs, with the account's own "s=2" still inside the uid.
        const Pairs expected =
            cdn() ? Pairs{{"v", "2"}, {"uid", input().account}, {"site", site()}, {"s", style}, {"charset", "utf-8"}}
                  : Pairs{{"v", "2"}, {"uid", input().account}, {"s", style}};
        EXPECT_EQ(keys, expected);
    }

    void expectWebCode(const std::string& html) const {
        using Doc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
        // The encoding is named so that libxml2 need not guess it. HTML_PARSE_NOIMPLIED keeps the
        // parser from adding html and body elements, which would upset the count below. The smart
        // pointer frees the document even when an ASSERT returns early.
        const Doc doc(htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                     HTML_PARSE_NOIMPLIED | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                         HTML_PARSE_NONET),
                      xmlFreeDoc);
        ASSERT_TRUE(doc);
        std::vector<xmlNode*> elements;
        std::vector<std::string> texts;
        collect(xmlDocGetRootElement(doc.get()), elements, texts);
        // The count must be asserted before the elements are indexed.
        ASSERT_EQ(elements.size(), 2u) << "one <a> holding one <img>, nothing else";
        EXPECT_EQ(name(elements[0]), "a");
        EXPECT_EQ(name(elements[1]), "img");
        EXPECT_EQ(elements[1]->parent, elements[0]);
        // A hover text that got out of the alt attribute would show up here as text, or above as a
        // further element.
        EXPECT_EQ(texts, std::vector<std::string>{}) << "no text outside the attributes";

        const Pairs link = attributes(elements[0]);
        const Pairs picture = attributes(elements[1]);
        ASSERT_EQ(link.size(), 2u);
        ASSERT_EQ(picture.size(), 3u);
        EXPECT_EQ(link[0], (std::pair<std::string, std::string>{"target", "_blank"}));
        EXPECT_EQ(link[1].first, "href");
        EXPECT_EQ(picture[0], (std::pair<std::string, std::string>{"border", "0"}));
        EXPECT_EQ(picture[1].first, "src");
        // The parser has already undone the entities, so the value is compared with the hover text
        // as typed.
        EXPECT_EQ(picture[2], (std::pair<std::string, std::string>{"alt", input().hover}));
        const std::string style = input().firstStyle ? "1" : "2";
        // The link must lead to the message address and the picture to the online one, both with
        // the same style.
        expectAddress(link[1].second, true, style);
        expectAddress(picture[1].second, false, style);
    }

    void expectForumCode(const std::string& bbcode) const {
        // Neither address may hold a square bracket, and regex_match must cover the whole text. An
        // unescaped account such as "a]b[/url][img]" therefore cannot match.
        static const std::regex form(R"(\[url=([^\[\]]*)\]\[img\]([^\[\]]*)\[/img\]\[/url\])");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(bbcode, m, form)) << bbcode;
        expectAddress(m[1], true, "1");
        expectAddress(m[2], false, "1");
    }

private:
    static std::string name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

    // Walks siblings in the loop and children by recursion, noting a node before its children. The
    // elements thus come in document order, the link before its picture, and a null child pointer
    // ends the descent.
    static void collect(xmlNode* node, std::vector<xmlNode*>& elements, std::vector<std::string>& texts) {
        for (; node; node = node->next) {
            if (node->type == XML_ELEMENT_NODE) elements.push_back(node);
            if (node->type == XML_TEXT_NODE) texts.emplace_back(reinterpret_cast<const char*>(node->content));
            collect(node->children, elements, texts);
        }
    }

    static Pairs attributes(xmlNode* element) {
        Pairs out;
        for (xmlAttr* a = element->properties; a; a = a->next) {
            // libxml2 returns a newly allocated copy with the entities resolved, which the caller
            // must release with xmlFree once the text is copied into the pair.
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
            out.emplace_back(reinterpret_cast<const char*>(a->name), value ? reinterpret_cast<char*>(value) : "");
            xmlFree(value);
        }
        return out;
    }
};

// Only the generator's text is parsed. The command line's output is held to the same bytes plus a
// newline, so the parsing speaks for both.
TEST_P(SnippetReadback, ReadsBackAsTheServiceAndTheInputs) {
    const std::string snippet = fromGenerator();
    const auto cli = fromCommandLine();
    ASSERT_EQ(cli.status, 0) << cli.err;
    EXPECT_EQ(cli.out, snippet + "\n") << "the command line gives the generator's snippet";
    switch (kind()) {
    case Kind::Web: expectWebCode(snippet); break;
    case Kind::Forum: expectForumCode(snippet); break;
    case Kind::Chat: expectAddress(snippet, true, "1"); break;
    }
}

// Two services, two sites, three kinds and thirteen inputs make 156 tests, each of which runs the
// command line once.
INSTANTIATE_TEST_SUITE_P(All, SnippetReadback,
                         testing::Combine(testing::ValuesIn(kServices), testing::ValuesIn(kSites),
                                          testing::ValuesIn(kKinds), testing::ValuesIn(kInputs)),
                         caseName);

} // namespace
