// A batch's prepared snippet against the generator, on arbitrary hover texts
// (any code page 936 bytes, the templates' tokens among them) and arbitrary
// accounts as batch lines give them (well-formed UTF-8 without a zero byte):
// the two must give the same bytes, and the preparation must succeed.
//
// The first byte picks the command, the style and the service; the hover
// text runs to the first line feed, the account is the rest.
#include "collecting_snippet_sink.h"
#include "snippets/prepared_snippet.h"
#include "snippets/snippet_generator.h"
#include "textconv/codepage.h"
#include "textconv/utf8_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using textconv::Text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned choice = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = std::min(rest.find('\n'), rest.size());
    // A hover text is a text of any bytes but zero; choice bit 6 reads it as
    // UTF-8 first, as the command line does.
    const std::string_view hoverBytes = rest.substr(0, cut);
    const Text hover = (choice & 64) && textconv::codepage::isValidUtf8(hoverBytes) ? textconv::textFromUtf8(hoverBytes)
                                                                                   : Text(hoverBytes);
    const std::string_view account = rest.substr(std::min(cut + 1, rest.size()));
    if (account.empty() || account.find('\0') != std::string_view::npos ||
        !textconv::codepage::isValidUtf8(account))
        return 0;

    Text last;
    snippets::SnippetGenerator gen(last, (choice & 128) ? "旺旺号码.example" : "h.example");
    using snippets::StatusService, snippets::StatusSite;
    gen.setProfile({(choice & 4) ? StatusService::Alicdn : StatusService::Classic,
                    (choice & 8) ? StatusSite::Alibaba : StatusSite::Taobao});
    const bool firstStyle = choice & 16;
    const snippets::PreparedSnippet::Make make = [&](std::string_view a) {
        const Text text = textconv::textFromUtf8(a);
        switch (choice % 4) {
        case 0: return textconv::utf8FromText(gen.MakeWebCode(text, hover, firstStyle));
        case 1: return textconv::utf8FromText(gen.MakeForumCode(text));
        default: return textconv::utf8FromText(gen.MakeChatAddress(text));
        }
    };
    std::optional<snippets::PreparedSnippet> prepared = snippets::PreparedSnippet::prepare(make);
    if (!prepared) std::abort();
    CollectingSnippetSink out;
    prepared->write(account, out);
    if (out.largestAsked > snippets::PreparedSnippet::largestRoom() || out.text != make(account)) std::abort();
    return 0;
}
