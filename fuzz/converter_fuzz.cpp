// Every converter operation, reached through the method table, and the
// snippet generator on arbitrary input. Beyond staying inside its buffers, a
// snippet of any status service must never let the account or the hover text
// add a quote, a bracket or a query key to the template.
#include "snippets/replace_subtext.h"
#include "snippets/snippet_generator.h"
#include "textconv/method_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

using textconv::Bytes;
using textconv::Sig;
using textconv::Text;

struct Run {
    const textconv::TextConverter& conv;
    std::string_view data;
    std::int32_t number;

    void operator()(Sig::Destroy) const { textconv::ConverterPtr copy(conv.Copy()); }
    void operator()(Sig::Copy f) const { textconv::ConverterPtr copy((conv.*f)()); }
    void operator()(Sig::TextToText f) const { (conv.*f)(Text(data)); }
    void operator()(Sig::TextToBytes f) const { (conv.*f)(Text(data)); }
    void operator()(Sig::BytesToText f) const { (conv.*f)(Bytes(data)); }
    void operator()(Sig::BytesToBytes f) const { (conv.*f)(Bytes(data)); }
    void operator()(Sig::TextToInt f) const { (conv.*f)(Text(data)); }
    void operator()(Sig::IntToText f) const { (conv.*f)(number); }
    void operator()(Sig::BytesAndTextToText f) const {
        const auto cut = std::min(data.find('\n'), data.size());
        (conv.*f)(Bytes(data.substr(cut)), Text(data.substr(0, cut)));
    }
    void operator()(Sig::BytesInOutToText f) const {
        Bytes b(data);
        (conv.*f)(b);
    }
    void operator()(Sig::TextInOutToBytes f) const {
        Text t(data);
        (conv.*f)(t);
    }
};

std::size_t count(const Text& t, char c) {
    return static_cast<std::size_t>(std::count(t.view().begin(), t.view().end(), c));
}

// The characters that shape a snippet occur exactly as often as in the
// snippet of a harmless account and hover text; "&" also starts each escape
// of the hover text.
void expectShape(const Text& snippet, const Text& plain, std::string_view shaping, std::size_t extraAmpersands) {
    for (char c : shaping)
        if (count(snippet, c) != count(plain, c)) std::abort();
    if (count(snippet, '&') != count(plain, '&') + extraAmpersands) std::abort();
}

void checkSnippets(const textconv::TextConverter& conv, std::string_view data) {
    const auto cut = std::min(data.find('\n'), data.size());
    const Text account(data.substr(0, cut));
    const Text hover(data.substr(cut));
    if (account.empty()) return;
    const bool firstStyle = data.size() % 2 == 0;
    Text last;
    snippets::SnippetGenerator gen(conv, last, "h.example");
    const Text a("a"), b("b");
    std::size_t escapes = 0;
    for (char c : std::string_view("&<>\"")) escapes += count(hover, c);
    using snippets::StatusService, snippets::StatusSite;
    for (const snippets::ServiceProfile profile : {snippets::ServiceProfile{StatusService::Classic, StatusSite::Taobao},
                                                   snippets::ServiceProfile{StatusService::Alicdn, StatusSite::Taobao},
                                                   snippets::ServiceProfile{StatusService::Alicdn, StatusSite::Alibaba}}) {
        gen.setProfile(profile);
        // The hover text may hold any other character; the account none at all.
        expectShape(gen.MakeWebCode(account, hover, firstStyle), gen.MakeWebCode(a, b, firstStyle), "\"<>", escapes);
        expectShape(gen.MakeForumCode(account), gen.MakeForumCode(a), "\"<>[]?#=", 0);
        expectShape(gen.MakeChatAddress(account), gen.MakeChatAddress(a), "\"<>[]?#=", 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    const textconv::TextConverter conv;
    const auto table = textconv::methodTable();
    const textconv::Method& method = table[data[0] % table.size()];
    std::int32_t number;
    std::memcpy(&number, data + 1, sizeof number);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);
    std::visit(Run{conv, rest, number}, method.pointer);

    const Text text(rest);
    const auto half = std::min<std::size_t>(rest.size() / 2, 8);
    snippets::ReplaceSubtext(text, Text(rest.substr(0, half)), Text(rest.substr(half, half)), number % 64,
                             (number >> 8) % 4 - 1, (number & 1) ? snippets::CaseMode::AsciiInsensitive
                                                                  : snippets::CaseMode::Sensitive);
    checkSnippets(conv, rest);
    return 0;
}
