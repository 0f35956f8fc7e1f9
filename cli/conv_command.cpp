#include "cli/conv_command.h"

#include "cli/cli_error.h"
#include "cli/input_source.h"
#include "cli/output_sink.h"
#include "core/program_values.h"
#include "textconv/method_table.h"
#include "textconv/unicode.h"
#include "textconv/utf8_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace cli {
namespace {

using textconv::ByteStorage;
using textconv::Bytes;
using textconv::Text;

// The converter counts in 32-bit sizes, and UTF-16 doubles a text's size.
constexpr std::size_t kMaxOperand = std::size_t{512} << 20;

std::int32_t parseInt(const std::optional<std::string>& arg) {
    if (!arg) throw UsageError("this operation needs an integer ARGUMENT");
    std::int32_t v = 0;
    const char* b = arg->data();
    const char* e = b + arg->size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || arg->empty())
        throw UsageError("not a 32-bit decimal integer: " + printable(*arg));
    return v;
}

// The operands of one call, from the command line: a text or byte operand
// read from `in`, the integer or charset name from ARGUMENT.
class CommandOperands : public textconv::Operands {
public:
    CommandOperands(const textconv::Method& method, int in, const std::optional<std::string>& argument)
        : method_(method), in_(in), argument_(argument) {}

    Text& text() override {
        Text& t = operand_.emplace<Text>();
        ByteStorage raw = readOperand(false);
        refuseCutOff(textconv::Ends::AtZeroByte, raw.view());
        t = Text(std::move(raw)); // ends at its first zero byte, with nothing but zeros after it
        return t;
    }
    Bytes& bytes(bool growsInPlace) override {
        Bytes& b = operand_.emplace<Bytes>(readOperand(growsInPlace));
        refuseCutOff(method_.ends, b.view());
        return b;
    }
    std::int32_t number() override { return parseInt(argument_); }
    Text charsetName() override {
        if (!argument_) throw UsageError("this operation needs the charset name as ARGUMENT");
        if (!textconv::unicode::isValidUtf8(*argument_)) throw UsageError("the ARGUMENT is not valid UTF-8");
        return textconv::textFromUtf8(*argument_);
    }

    // The text or byte operand as it stands after the call.
    std::string_view operandView() const {
        if (const Text* t = std::get_if<Text>(&operand_)) return t->view();
        if (const Bytes* b = std::get_if<Bytes>(&operand_)) return b->view();
        return {};
    }
    // A UsageError when the file the operand was mapped from has changed.
    void checkUnchanged() const { checkUnchanged_(); }

private:
    ByteStorage readOperand(bool growsInPlace) {
        // An operand the operation grows in place gets room after it.
        Operand read = cli::readOperand(in_, growsInPlace ? 16 : 0, kMaxOperand);
        checkUnchanged_ = std::move(read.checkUnchanged);
        return std::move(read.bytes);
    }

    // An operation reads as far as a zero byte (or unit) that ends its
    // operand: input after it would be lost without a word.
    void refuseCutOff(textconv::Ends ends, std::string_view operand) const {
        if (const std::optional<std::size_t> at = textconv::zeroCuttingOff(ends, operand))
            throw UsageError("the input holds a zero " + std::string(ends == textconv::Ends::AtZeroUnit ? "unit" : "byte") +
                             " at offset " + std::to_string(*at) + ", where " + std::string(method_.name) +
                             " stops reading; the rest would be lost");
    }

    const textconv::Method& method_;
    int in_;
    const std::optional<std::string>& argument_;
    std::variant<std::monostate, Text, Bytes> operand_;
    std::function<void()> checkUnchanged_ = [] {};
};

// One piece of a text operand that has been read and checked whole. The
// piece borrows its bytes from the whole operand, which outlives it: its
// owner pointer shares no ownership (an aliasing pointer to the bytes).
class PieceOperands : public textconv::Operands {
public:
    explicit PieceOperands(std::string_view piece)
        : text_(Text::fromZeroFreeBytes(
              ByteStorage(std::shared_ptr<const void>(std::shared_ptr<const void>(), piece.data()), piece))) {}

    Text& text() override { return text_; }
    Bytes& bytes(bool) override { throw std::logic_error("a piece is a text operand"); }
    std::int32_t number() override { throw std::logic_error("a piece is a text operand"); }
    Text charsetName() override { throw std::logic_error("a piece is a text operand"); }

private:
    Text text_;
};

// A text or byte result raw; an integer in decimal with a newline.
void writeResult(int out, const textconv::MethodResult& result) {
    if (const Text* t = std::get_if<Text>(&result)) return writeAll(out, t->view(), "standard output");
    if (const Bytes* b = std::get_if<Bytes>(&result)) return writeAll(out, b->view(), "standard output");
    if (const std::int32_t* v = std::get_if<std::int32_t>(&result)) {
        char buf[16];
        char* end = std::to_chars(buf, buf + sizeof buf - 1, *v).ptr;
        *end++ = '\n';
        writeAll(out, std::string_view(buf, static_cast<std::size_t>(end - buf)), "standard output");
    }
}

// Without its dictionaries a simplified/traditional map hands its text back
// unchanged: for the converter that is a result, for a user a failure that
// looks like success.
void refuseMapWithoutDictionaries(const textconv::Method& method) {
    if (textconv::lacksItsDictionaries(method))
        throw UsageError("cannot load OpenCC's dictionaries for " + std::string(method.name));
}

void printTable(int out) {
    std::string table;
    for (const textconv::Method& m : textconv::methodTable())
        table += std::to_string(m.slot) + ' ' + std::string(m.name) + '\n';
    writeAll(out, table, "standard output");
}

} // namespace

int runConv(const std::vector<std::string>& args, int in, int out) {
    if (!args.empty() && args[0] == "--list") {
        if (args.size() > 1) throw UsageError("--list takes nothing else");
        printTable(out);
        return 0;
    }
    std::optional<std::string> operation, argument, argumentOutFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--argument-out") {
            if (i + 1 >= args.size()) throw UsageError("--argument-out needs a FILE");
            argumentOutFile = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            throw UsageError("unknown option for conv: " + printable(a));
        } else if (!operation) {
            operation = a;
        } else if (!argument) {
            argument = a;
        } else {
            throw UsageError("too many arguments for conv: " + printable(a));
        }
    }
    if (!operation) throw UsageError("conv needs an OPERATION (see zembrolt-cli conv --list)");
    const textconv::Method* method = textconv::findMethod(*operation);
    if (!method) throw UsageError("unknown operation: " + printable(*operation));
    if (argument && !textconv::takesArgument(*method))
        throw UsageError(std::string(method->name) + " takes no ARGUMENT: " + printable(*argument));
    refuseMapWithoutDictionaries(*method);

    // Opened first, so that nothing is printed when it cannot be written.
    std::optional<OutputFile> file;
    if (argumentOutFile) file.emplace(*argumentOutFile);
    CommandOperands operands(*method, in, argument);
    const textconv::TextConverter& converter = *core::programValues().converter;
    bool readerGone = false;
    try {
        if (method->pieces == textconv::Pieces::Whole) {
            writeResult(out, textconv::callMethod(converter, *method, operands));
        } else {
            // Piece by piece, the memory of one piece's result is used again
            // for the next, where a whole result would be fresh memory the
            // system clears first. Eight KiB give at most 72 KiB of percent
            // escapes: below the size from which the allocator maps a block
            // of its own and hands it back when it is freed.
            constexpr std::size_t kPiece = std::size_t{8} << 10;
            std::string_view rest = operands.text().view();
            do {
                const std::size_t length = textconv::firstPieceLength(method->pieces, rest, kPiece);
                PieceOperands piece(rest.substr(0, length));
                writeResult(out, textconv::callMethod(converter, *method, piece));
                rest.remove_prefix(length);
            } while (!rest.empty());
        }
    } catch (const OutputClosed&) {
        // The operand is whole by now (only operations that leave it as it
        // was are cut into pieces): the file is still written in full.
        readerGone = true;
    }
    operands.checkUnchanged();
    if (file) {
        // Operations that only read their operand leave it as it was read;
        // an integer operand is not written.
        file->replace(operands.operandView());
    }
    if (readerGone) throw OutputClosed{};
    return 0;
}

} // namespace cli
