#include "snippets/snippet_generator.h"

#include "snippets/replace_subtext.h"
#include "textconv/utf8_text.h"

namespace snippets {
namespace {

using textconv::Text;
using textconv::textFromUtf8;

const Text& accountToken() {
    static const Text t = textFromUtf8("旺旺号码");
    return t;
}
const Text& hoverToken() {
    static const Text t = textFromUtf8("提示信息");
    return t;
}
const Text& styleToken() {
    static const Text t = textFromUtf8("风格");
    return t;
}

Text webTemplate(const std::string& host) {
    return textFromUtf8("<a target=\"_blank\" href=\"http://" + host +
                        "/msg.ww?v=2&uid=旺旺号码&s=风格\" ><img border=\"0\" src=\"http://" + host +
                        "/online.ww?v=2&uid=旺旺号码&s=风格\" alt=\"提示信息\" /></a>");
}

Text forumTemplate(const std::string& host) {
    return textFromUtf8("[url=http://" + host + "/msg.ww?v=2&uid=旺旺号码&s=1][img]http://" + host +
                        "/online.ww?v=2&uid=旺旺号码&s=1[/img][/url]");
}

bool passesUnescaped(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

} // namespace

SnippetGenerator::SnippetGenerator(const textconv::TextConverter& converter, Text& lastGeneratedCode,
                                   std::string statusHost)
    : converter_(converter), last_(lastGeneratedCode), statusHost_(std::move(statusHost)) {}

Text SnippetGenerator::EncodeAccount(const Text& account) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const textconv::Bytes utf8 = converter_.TextToUtf8(account);
    std::string out;
    out.reserve(utf8.size() * 3);
    // TextToUtf8 ends non-empty results with one zero byte: not part of the account.
    const std::size_t n = utf8.empty() ? 0 : utf8.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = utf8.at(i);
        if (passesUnescaped(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return Text(out);
}

Text SnippetGenerator::MakeWebCode(const Text& account, const Text& hoverText, bool firstStyle) {
    const Text encoded = EncodeAccount(account);
    last_ = ReplaceSubtext(webTemplate(statusHost_), accountToken(), encoded, 1, 2,
                           CaseMode::AsciiInsensitive);
    // The style goes in before the hover text, so a typed "风格" stays as typed.
    last_ = ReplaceSubtext(last_, styleToken(), Text(firstStyle ? "1" : "2"), 1, kUnlimited,
                           CaseMode::AsciiInsensitive);
    last_ = ReplaceSubtext(last_, hoverToken(), EscapeHtmlAttribute(hoverText), 1, kUnlimited,
                           CaseMode::AsciiInsensitive);
    return last_;
}

Text SnippetGenerator::MakeForumCode(const Text& account) {
    last_ = ReplaceSubtext(forumTemplate(statusHost_), accountToken(), EncodeAccount(account), 1, 2,
                           CaseMode::AsciiInsensitive);
    return last_;
}

Text SnippetGenerator::MakeChatAddress(const Text& account) const {
    return Text("http://" + statusHost_ + "/msg.ww?v=2&uid=" + EncodeAccount(account).str() + "&s=1");
}

Text EscapeHtmlAttribute(const Text& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text.view()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return Text(out);
}

} // namespace snippets
