// Every converter operation, reached through the method table, on arbitrary
// input: each stays inside its buffers, and an operation that may be cut into
// pieces gives piece by piece what it gives for the whole.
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
    return 0;
}
