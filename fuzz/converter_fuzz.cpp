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
#include <string>
#include <string_view>
#include <variant>

namespace {

using textconv::Bytes;
using textconv::Text;

// The operands of one call, made from the fuzzer's data: the charset name of
// DecodeWithCharset is the data up to the first line feed, its bytes the rest.
class DataOperands : public textconv::Operands {
public:
    DataOperands(std::string_view data, std::int32_t number) : data_(data), number_(number) {}

    Text& text() override { return text_ = Text(data_); }
    Bytes& bytes(bool) override { return bytes_ = Bytes(data_); }
    std::int32_t number() override { return number_; }
    Text charsetName() override {
        const auto cut = std::min(data_.find('\n'), data_.size());
        const Text name(data_.substr(0, cut));
        data_.remove_prefix(cut);
        return name;
    }

private:
    std::string_view data_;
    std::int32_t number_;
    Text text_;
    Bytes bytes_;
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

void checkSnippets(std::string_view data) {
    const auto cut = std::min(data.find('\n'), data.size());
    const Text account(data.substr(0, cut));
    const Text hover(data.substr(cut));
    if (account.empty()) return;
    const bool firstStyle = data.size() % 2 == 0;
    Text last;
    snippets::SnippetGenerator gen(last, "h.example");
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

// An operation that may be cut into pieces gives, piece by piece, what it
// gives for the whole text.
void checkPieces(const textconv::TextConverter& conv, const textconv::Method& method, const Text& text,
                 std::size_t wanted) {
    if (method.pieces == textconv::Pieces::Whole) return;
    DataOperands whole(text.view(), 0);
    const auto all = std::get<Text>(textconv::callMethod(conv, method, whole));
    std::string joined;
    std::string_view rest = text.view();
    while (!rest.empty()) {
        const std::size_t n = textconv::firstPieceLength(method.pieces, rest, wanted);
        DataOperands piece(rest.substr(0, n), 0);
        joined += std::get<Text>(textconv::callMethod(conv, method, piece)).view();
        rest.remove_prefix(n);
    }
    if (joined != all.view()) std::abort();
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
    DataOperands operands(rest, number);
    textconv::callMethod(conv, method, operands);

    const Text text(rest);
    checkPieces(conv, method, text, static_cast<std::uint32_t>(number) % 16 + 1);
    const auto half = std::min<std::size_t>(rest.size() / 2, 8);
    snippets::ReplaceSubtext(text, Text(rest.substr(0, half)), Text(rest.substr(half, half)), number % 64,
                             (number >> 8) % 4 - 1, (number & 1) ? snippets::CaseMode::AsciiInsensitive
                                                                  : snippets::CaseMode::Sensitive);
    checkSnippets(rest);
    return 0;
}
