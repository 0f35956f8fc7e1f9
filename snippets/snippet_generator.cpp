#include "snippets/snippet_generator.h"

#include <utility>

namespace snippets {
namespace {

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
    std::string afterAccount(std::string_view style) const {
        return beforeStyle + "&s=" + std::string(style) + afterStyle;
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

constexpr bool passesUnescaped(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

} // namespace

SnippetGenerator::SnippetGenerator(std::string statusHost, ServiceProfile profile)
    : statusHost_(std::move(statusHost)), profile_(profile) {}

// The link and the picture name the account, each in its address.
SnippetForm SnippetGenerator::webForm(std::string_view hoverText, bool firstStyle) const {
    const AddressForm a = addressForm(statusHost_, profile_);
    const std::string_view style = firstStyle ? "1" : "2";
    return SnippetForm({"<a target=\"_blank\" href=\"" + a.upToAccount(a.messagePath),
                        a.afterAccount(style) + "\"" + a.anchorTagEnd + "<img border=\"0\" src=\"" +
                            a.upToAccount(a.onlinePath),
                        a.afterAccount(style) + "\" alt=\"" + escapeHtmlAttribute(hoverText) + "\" /></a>"});
}

// Forum code and chat address always show the first style.
SnippetForm SnippetGenerator::forumForm() const {
    const AddressForm a = addressForm(statusHost_, profile_);
    return SnippetForm({"[url=" + a.upToAccount(a.messagePath), a.afterAccount("1") + "][img]" + a.upToAccount(a.onlinePath),
                        a.afterAccount("1") + "[/img][/url]"});
}

SnippetForm SnippetGenerator::chatForm() const {
    const AddressForm a = addressForm(statusHost_, profile_);
    return SnippetForm({a.upToAccount(a.messagePath), a.afterAccount("1")});
}

std::string SnippetGenerator::MakeWebCode(std::string_view account, std::string_view hoverText,
                                          bool firstStyle) const {
    return webForm(hoverText, firstStyle).make(account);
}

std::string SnippetGenerator::MakeForumCode(std::string_view account) const { return forumForm().make(account); }

std::string SnippetGenerator::MakeChatAddress(std::string_view account) const { return chatForm().make(account); }

const textconv::KeptBytes& accountKeptBytes() {
    static constexpr textconv::KeptBytes kept = textconv::keptBytes(passesUnescaped);
    return kept;
}

std::string encodeAccount(std::string_view account) { return SnippetForm({"", ""}).make(account); }

std::string escapeHtmlAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace snippets
