// The snippet generator on arbitrary accounts and hover texts, any bytes at
// all. Read back as a browser reads them, every "uid" value is the account
// and the alt value the hover text, byte for byte, and what is left of the
// snippet is what is left of a harmless one: nothing typed can add a quote,
// a bracket, a tag or a query key. Written a stretch at a time into a
// batch's buffer, it gives the same bytes as made whole.
//
// The first byte picks the kind of snippet, the style, the service and the
// host; the hover text runs to the first line feed, the account is the rest.
#include "collecting_snippet_sink.h"
#include "snippet_reading.h"
#include "snippets/snippet_generator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned choice = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = std::min(rest.find('\n'), rest.size());
    const std::string_view hover = rest.substr(0, cut);
    const std::string_view account = rest.substr(std::min(cut + 1, rest.size()));

    snippets::SnippetGenerator gen((choice & 128) ? "旺旺号码.风格.example" : "h.example");
    using snippets::StatusService, snippets::StatusSite;
    gen.setProfile({(choice & 4) ? StatusService::Alicdn : StatusService::Classic,
                    (choice & 8) ? StatusSite::Alibaba : StatusSite::Taobao});
    const bool firstStyle = choice & 16;
    const auto form = [&](std::string_view h) {
        switch (choice % 3) {
        case 0: return gen.webForm(h, firstStyle);
        case 1: return gen.forumForm();
        default: return gen.chatForm();
        }
    };
    const std::size_t uids = choice % 3 == 2 ? 1 : 2, alts = choice % 3 == 0 ? 1 : 0;

    snippets::SnippetForm made = form(hover);
    const std::string snippet = made.make(account);
    CollectingSnippetSink out;
    made.write(account, out);
    if (out.text != snippet || out.largestAsked > snippets::SnippetForm::largestRoom()) std::abort();

    const snippetreading::ReadSnippet read = snippetreading::read(snippet);
    snippets::SnippetForm harmless = form("b");
    const snippetreading::ReadSnippet plain = snippetreading::read(harmless.make("a"));
    if (!read.wellFormed || read.shape != plain.shape) std::abort();
    if (read.uids != std::vector<std::string>(uids, std::string(account))) std::abort();
    if (read.alts != std::vector<std::string>(alts, std::string(hover))) std::abort();
    return 0;
}
