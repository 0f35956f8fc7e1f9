// SnippetGenerator: the web code, the forum code and the chat address,
// written from their pieces.
//
// Text here is Unicode, in UTF-8, from the box (or the command line) to the
// snippet; nothing is normalised. The account goes into every address as the
// percent-encoding of its own UTF-8 bytes in which only A-Z, a-z, 0-9, "-",
// "." and "_" stay as they are, so no account can add query keys, cut an
// address or leave the HTML attribute or the BBCode tag. The hover text goes
// into the alt attribute HTML-escaped and otherwise exactly as typed.
//
// The service profile picks the status service the addresses name; the
// classic one, on the status host given here, is the default.
#pragma once

#include "snippets/service_profile.h"
#include "snippets/snippet_form.h"
#include "textconv/percent_escape.h"

#include <string>
#include <string_view>

namespace snippets {

class SnippetGenerator {
public:
    explicit SnippetGenerator(std::string statusHost, ServiceProfile profile = {});

    // Later snippets name the service of `profile`.
    void setProfile(const ServiceProfile& profile) { profile_ = profile; }
    const ServiceProfile& profile() const { return profile_; }

    std::string MakeWebCode(std::string_view account, std::string_view hoverText, bool firstStyle) const;
    std::string MakeForumCode(std::string_view account) const;
    std::string MakeChatAddress(std::string_view account) const;

    // The same snippets with all but the account filled in, for a batch.
    SnippetForm webForm(std::string_view hoverText, bool firstStyle) const;
    SnippetForm forumForm() const;
    SnippetForm chatForm() const;

    const std::string& statusHost() const { return statusHost_; }

private:
    std::string statusHost_;
    ServiceProfile profile_;
};

// The bytes of an account's UTF-8 that stand as they are in a "uid" value;
// every other byte is percent-escaped.
const textconv::KeptBytes& accountKeptBytes();

// The account as it goes into a "uid" value.
std::string encodeAccount(std::string_view account);

// Escapes & < > " for an HTML attribute value; other bytes pass unchanged.
std::string escapeHtmlAttribute(std::string_view text);

} // namespace snippets
