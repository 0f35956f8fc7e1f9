// SnippetGenerator: fills the web code, forum code and chat address templates.
//
// The account goes into every address as the percent-encoding of its UTF-8
// bytes in which only A-Z, a-z, 0-9, "-", "." and "_" stay as they are, so no
// account can add query keys, cut an address or leave the HTML attribute or
// the BBCode tag. The hover text goes into the alt attribute HTML-escaped and
// otherwise exactly as typed.
//
// The service profile picks the status service the addresses name; the
// classic one, on the status host given here, is the default.
#pragma once

#include "snippets/service_profile.h"
#include "textconv/percent_escape.h"
#include "textconv/text.h"

#include <optional>
#include <string>

namespace snippets {

class SnippetGenerator {
public:
    // `lastGeneratedCode` is the program-wide value the generator writes each
    // replacement step into.
    SnippetGenerator(textconv::Text& lastGeneratedCode, std::string statusHost, ServiceProfile profile = {});

    // Later snippets name the service of `profile`.
    void setProfile(const ServiceProfile& profile);
    const ServiceProfile& profile() const { return profile_; }

    textconv::Text MakeWebCode(const textconv::Text& account, const textconv::Text& hoverText,
                               bool firstStyle);
    textconv::Text MakeForumCode(const textconv::Text& account);
    textconv::Text MakeChatAddress(const textconv::Text& account) const;

    // The account as it goes into a "uid" value.
    textconv::Text encodeAccount(const textconv::Text& account) const;

    const std::string& statusHost() const { return statusHost_; }

private:
    textconv::Text& last_;
    std::string statusHost_;
    ServiceProfile profile_;
    // The web and forum templates in code page 936, built at the first
    // snippet after a change of profile: a run that makes no snippet (the
    // converter's command line) never loads the code page tables for them.
    struct Templates {
        textconv::Text web;
        textconv::Text forum;
    };
    const Templates& templates();

    // The chat address around the encoded account, set with the profile.
    std::string chatBeforeAccount_;
    std::string chatAfterAccount_;
    std::optional<Templates> templates_;
};

// The bytes of an account's UTF-8 that stand as they are in a "uid" value;
// every other byte is percent-escaped.
const textconv::KeptBytes& accountKeptBytes();

// Escapes & < > " for an HTML attribute value; other bytes pass unchanged.
textconv::Text escapeHtmlAttribute(const textconv::Text& text);

} // namespace snippets
