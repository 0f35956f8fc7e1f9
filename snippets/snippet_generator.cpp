#include "snippets/snippet_generator.h"

#include "snippets/replace_subtext.h"
#include "textconv/percent_escape.h"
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
    : converter_(converter),
      last_(lastGeneratedCode),
      statusHost_(std::move(statusHost)),
      webTemplate_(webTemplate(statusHost_)),
      forumTemplate_(forumTemplate(statusHost_)) {}

Text SnippetGenerator::EncodeAccount(const Text& account) const {
    const textconv::Bytes utf8 = converter_.TextToUtf8(account);
    // TextToUtf8 ends non-empty results with one zero byte: not part of the account.
    const std::string_view bytes = utf8.view().substr(0, utf8.empty() ? 0 : utf8.size() - 1);
    return Text(textconv::percentEscape(bytes, passesUnescaped));
}

Text SnippetGenerator::MakeWebCode(const Text& account, const Text& hoverText, bool firstStyle) {
    const Text encoded = EncodeAccount(account);
    last_ = ReplaceSubtext(webTemplate_, accountToken(), encoded, 1, 2,
                           CaseMode::AsciiInsensitive);
    // The style goes in before the hover text, so a typed "风格" stays as typed.
    last_ = ReplaceSubtext(last_, styleToken(), Text(firstStyle ? "1" : "2"), 1, kUnlimited,
                           CaseMode::AsciiInsensitive);
    last_ = ReplaceSubtext(last_, hoverToken(), EscapeHtmlAttribute(hoverText), 1, kUnlimited,
                           CaseMode::AsciiInsensitive);
    return last_;
}

Text SnippetGenerator::MakeForumCode(const Text& account) {
    last_ = ReplaceSubtext(forumTemplate_, accountToken(), EncodeAccount(account), 1, 2,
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
