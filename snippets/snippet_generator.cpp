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

// A status address is origin, path, "?v=2&uid=" ACCOUNT, the keys between
// account and style, "&s=" STYLE, and the keys after the style.
struct AddressForm {
    std::string origin;
    std::string messagePath;
    std::string onlinePath;
    std::string beforeStyle;
    std::string afterStyle;
    // What stands between the link's closing quote and the picture element.
    std::string anchorTagEnd;

    std::string upToAccount(const std::string& path) const { return origin + path + "?v=2&uid="; }
    std::string afterAccount(const std::string& style) const { return beforeStyle + "&s=" + style + afterStyle; }
    std::string address(const std::string& path, const std::string& account, const std::string& style) const {
        return upToAccount(path) + account + afterAccount(style);
    }
};

AddressForm addressForm(const std::string& statusHost, const ServiceProfile& profile) {
    if (profile.service == StatusService::Alicdn) {
        // The CDN's host belongs to that service: the configurable status host
        // names the classic one.
        return {"https://amos.alicdn.com", "/msg.aw",         "/online.aw",
                "&site=" + std::string(nameOf(profile.site)), "&charset=utf-8", ">"};
    }
    return {"http://" + statusHost, "/msg.ww", "/online.ww", "", "", " >"};
}

Text webTemplate(const AddressForm& form) {
    return textFromUtf8("<a target=\"_blank\" href=\"" + form.address(form.messagePath, "旺旺号码", "风格") +
                        "\"" + form.anchorTagEnd + "<img border=\"0\" src=\"" +
                        form.address(form.onlinePath, "旺旺号码", "风格") + "\" alt=\"提示信息\" /></a>");
}

// Forum code and chat address always show the first style.
Text forumTemplate(const AddressForm& form) {
    return textFromUtf8("[url=" + form.address(form.messagePath, "旺旺号码", "1") + "][img]" +
                        form.address(form.onlinePath, "旺旺号码", "1") + "[/img][/url]");
}

constexpr bool passesUnescaped(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

} // namespace

SnippetGenerator::SnippetGenerator(Text& lastGeneratedCode, std::string statusHost, ServiceProfile profile)
    : last_(lastGeneratedCode), statusHost_(std::move(statusHost)) {
    setProfile(profile);
}

void SnippetGenerator::setProfile(const ServiceProfile& profile) {
    profile_ = profile;
    const AddressForm form = addressForm(statusHost_, profile_);
    chatBeforeAccount_ = form.upToAccount(form.messagePath);
    chatAfterAccount_ = form.afterAccount("1");
    templates_.reset();
}

const SnippetGenerator::Templates& SnippetGenerator::templates() {
    if (!templates_) {
        const AddressForm form = addressForm(statusHost_, profile_);
        templates_ = Templates{webTemplate(form), forumTemplate(form)};
    }
    return *templates_;
}

const textconv::KeptBytes& accountKeptBytes() {
    static constexpr textconv::KeptBytes kept = textconv::keptBytes(passesUnescaped);
    return kept;
}

Text SnippetGenerator::encodeAccount(const Text& account) const {
    const std::string utf8 = textconv::utf8FromText(account);
    std::string out(utf8.size() * 3 + 1, '\0');
    out.resize(textconv::percentEscape(utf8, accountKeptBytes(), out.data()));
    return Text(out);
}

Text SnippetGenerator::MakeWebCode(const Text& account, const Text& hoverText, bool firstStyle) {
    const Text encoded = encodeAccount(account);
    last_ = ReplaceSubtext(templates().web, accountToken(), encoded, 1, 2,
                           CaseMode::AsciiInsensitive);
    // The style goes in before the hover text, so a typed "风格" stays as typed.
    last_ = ReplaceSubtext(last_, styleToken(), Text(firstStyle ? "1" : "2"), 1, kUnlimited,
                           CaseMode::AsciiInsensitive);
    last_ = ReplaceSubtext(last_, hoverToken(), escapeHtmlAttribute(hoverText), 1, kUnlimited,
                           CaseMode::AsciiInsensitive);
    return last_;
}

Text SnippetGenerator::MakeForumCode(const Text& account) {
    last_ = ReplaceSubtext(templates().forum, accountToken(), encodeAccount(account), 1, 2,
                           CaseMode::AsciiInsensitive);
    return last_;
}

Text SnippetGenerator::MakeChatAddress(const Text& account) const {
    return Text(chatBeforeAccount_ + encodeAccount(account).str() + chatAfterAccount_);
}

Text escapeHtmlAttribute(const Text& text) {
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
