/*
 * Runs one converter operation on the page's input and turns what comes of it into a Conversion.
 * convert looks the operation up and hands callMethod a PageOperands, which supplies the operands
 * from the page's input and argument field. An operand that cannot be used is thrown as a Refusal,
 * which convert catches and returns as the message. wholeTextRefusal makes the same zero check
 * ahead of a conversion in pieces.
 */
#include "web/page_converter.h"

#include "core/program_values.h"
#include "textconv/method_table.h"
#include "textconv/utf8_text.h"

#include <charconv>
#include <stdexcept>
#include <utility>
#include <variant>

namespace webui {
namespace {

using textconv::ByteStorage;
using textconv::Bytes;
using textconv::Text;

// What the page's field cannot be used for, said to the user.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An operation reads only as far as a zero that ends its operand: the rest
// would be lost without a word.
std::string cutOffRefusal(const textconv::Method& method, textconv::Ends ends, std::string_view input) {
    // No offset means nothing would be lost; the empty string then tells refuseCutOff not to
    // throw.
    const auto at = textconv::zeroCuttingOff(ends, input);
    if (!at) return {};
    // Bytes are counted from 1, as a person counts them.
    return "输入在第 " + std::to_string(*at + 1) + " 字节处有零" + (ends == textconv::Ends::AtZeroUnit ? "单元" : "字节") +
           "，" + std::string(method.name) + " 读到那里为止，其后的内容会丢失";
}

// The operands from the page: the input's bytes, and the argument field.
class PageOperands : public textconv::Operands {
public:
    PageOperands(const textconv::Method& method, std::string_view input, std::optional<std::string_view> argument)
        : method_(method), input_(input), argument_(argument) {}

    // The reference points into operand_, so it holds only until the next text() or bytes() call,
    // or until this object goes.
    Text& text() override {
        refuseCutOff(textconv::Ends::AtZeroByte);
        return operand_.emplace<Text>(ByteStorage(input_));
    }
    // Here the method decides whether a zero byte or a zero unit ends the operand; text() looks
    // for a zero byte whatever the method.
    Bytes& bytes(bool) override {
        refuseCutOff(method_.ends);
        return operand_.emplace<Bytes>(ByteStorage(input_));
    }
    std::int32_t number() override {
        const std::string_view arg = argument_.value_or("");
        std::int32_t v = 0;
        // from_chars takes a minus sign but no plus sign or leading space, and the test on end
        // refuses anything left over: "-12" passes, while "+12", "12a" and "2147483648" are
        // refused.
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
        if (arg.empty() || ec != std::errc() || end != arg.data() + arg.size())
            throw Refusal("参数须是 32 位十进制整数");
        return v;
    }
    Text charsetName() override {
        if (!argument_ || argument_->empty()) throw Refusal("参数须是字符集名称");
        return textconv::textFromUtf8(*argument_);
    }

private:
    void refuseCutOff(textconv::Ends ends) const {
        if (std::string refusal = cutOffRefusal(method_, ends, input_); !refusal.empty()) throw Refusal(refusal);
    }

    const textconv::Method& method_;
    std::string_view input_; // the page's bytes, copied once into the operand
    std::optional<std::string_view> argument_;
    std::variant<std::monostate, Text, Bytes> operand_;
};

} // namespace

Conversion convert(std::string_view operation, std::string_view input, std::optional<std::string_view> argument) {
    const textconv::Method* method = textconv::findMethod(operation);
    if (!method) return {false, {}, "没有这个操作：" + std::string(operation)};
    if (textconv::lacksItsDictionaries(*method)) return {false, {}, "缺少简繁转换词典"};
    // An argument passed for an operation that takes none is ignored, not refused.
    if (!textconv::takesArgument(*method)) argument.reset();
    PageOperands operands(*method, input, argument);
    try {
        const textconv::MethodResult result =
            textconv::callMethod(*core::programValues().converter, *method, operands);
        if (const Text* t = std::get_if<Text>(&result)) return {true, std::string(t->view()), {}};
        if (const Bytes* b = std::get_if<Bytes>(&result)) return {true, std::string(b->view()), {}};
        // Only an integer gets a newline added, so 42 comes back as "42\n"; text and bytes are
        // returned exactly as made.
        if (const std::int32_t* v = std::get_if<std::int32_t>(&result)) return {true, std::to_string(*v) + '\n', {}};
        return {true, {}, {}};
    } catch (const Refusal& e) {
        return {false, {}, e.what()};
    } catch (const std::bad_alloc&) {
        return {false, {}, "内存不足，无法转换这么大的输入"};
    } catch (const std::length_error&) {
        return {false, {}, "输入太大，无法转换"};
    }
}

std::string wholeTextRefusal(std::string_view operation, std::string_view input) {
    // An unknown operation gives no refusal here; convert is what reports it.
    const textconv::Method* method = textconv::findMethod(operation);
    return method ? cutOffRefusal(*method, textconv::Ends::AtZeroByte, input) : std::string();
}

std::string operationsJson() {
    std::string out = "[";
    for (const textconv::Method& m : textconv::methodTable()) {
        // The opening bracket is one character, so a longer string already holds an entry and
        // needs a comma.
        if (out.size() > 1) out += ',';
        out += "{\"name\":\"" + std::string(m.name) + "\",\"argument\":" + (textconv::takesArgument(m) ? "true" : "false") +
               ",\"cut\":" + (m.pieces != textconv::Pieces::Whole ? "true" : "false") + '}';
    }
    return out + ']';
}

} // namespace webui
