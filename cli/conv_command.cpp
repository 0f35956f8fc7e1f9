#include "cli/conv_command.h"

#include "app/program_values.h"
#include "cli/cli_error.h"
#include "textconv/codepage.h"
#include "textconv/method_table.h"
#include "textconv/utf8_text.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

namespace cli {
namespace {

using textconv::Bytes;
using textconv::Text;

// The converter counts in 32-bit sizes, and UTF-16 doubles a text's size.
constexpr std::size_t kMaxOperand = std::size_t{512} << 20;

std::string readAll(std::istream& in) {
    std::string data;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (data.size() > kMaxOperand) throw UsageError("the input is larger than 512 MiB");
    }
    return data;
}

Text readText(std::istream& in) {
    const std::string raw = readAll(in);
    const auto zero = raw.find('\0');
    if (zero != std::string::npos)
        throw UsageError("the input holds a zero byte at offset " + std::to_string(zero) +
                         "; a text operand cannot");
    return Text(raw);
}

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

struct Call {
    const textconv::TextConverter& conv;
    std::istream& in;
    std::ostream& out;
    const std::optional<std::string>& argument;
    std::optional<std::string> argumentOut; // the operand after the call

    std::string readOperandText() {
        Text t = readText(in);
        argumentOut = t.str();
        return t.str();
    }
    std::string readOperandBytes() {
        argumentOut = readAll(in);
        return *argumentOut;
    }

    void write(const Text& t) { out << t.str(); }
    void write(const Bytes& b) { out << b.str(); }
    void write(std::int32_t v) { out << v << '\n'; }

    void operator()(textconv::Sig::Destroy) {
        // Releasing a copy runs the destroy routine; the program-wide
        // instance itself lives until the program ends.
        textconv::ConverterPtr copy(conv.Copy());
    }
    void operator()(textconv::Sig::Copy f) { textconv::ConverterPtr copy((conv.*f)()); }
    void operator()(textconv::Sig::TextToText f) { write((conv.*f)(Text(readOperandText()))); }
    void operator()(textconv::Sig::TextToBytes f) { write((conv.*f)(Text(readOperandText()))); }
    void operator()(textconv::Sig::BytesToText f) { write((conv.*f)(Bytes(readOperandBytes()))); }
    void operator()(textconv::Sig::BytesToBytes f) { write((conv.*f)(Bytes(readOperandBytes()))); }
    void operator()(textconv::Sig::TextToInt f) { write((conv.*f)(Text(readOperandText()))); }
    void operator()(textconv::Sig::IntToText f) { write((conv.*f)(parseInt(argument))); }
    void operator()(textconv::Sig::BytesAndTextToText f) {
        if (!argument) throw UsageError("this operation needs the charset name as ARGUMENT");
        if (!textconv::codepage::isValidUtf8(*argument))
            throw UsageError("the ARGUMENT is not valid UTF-8");
        const Bytes data(readOperandBytes());
        write((conv.*f)(data, textconv::textFromUtf8(*argument)));
    }
    void operator()(textconv::Sig::BytesInOutToText f) {
        Bytes data(readOperandBytes());
        write((conv.*f)(data));
        argumentOut = data.str();
    }
    void operator()(textconv::Sig::TextInOutToBytes f) {
        Text text(readOperandText());
        write((conv.*f)(text));
        argumentOut = text.str();
    }
};

void printTable(std::ostream& out) {
    for (const textconv::Method& m : textconv::methodTable()) out << m.slot << ' ' << m.name << '\n';
}

} // namespace

bool takesArgument(const textconv::MethodPointer& pointer) {
    return std::holds_alternative<textconv::Sig::IntToText>(pointer) ||
           std::holds_alternative<textconv::Sig::BytesAndTextToText>(pointer);
}

int runConv(const std::vector<std::string>& args, std::istream& in, std::ostream& out) {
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
    if (argument && !takesArgument(method->pointer))
        throw UsageError(std::string(method->name) + " takes no ARGUMENT: " + printable(*argument));

    // Opened first, so that nothing is printed when it cannot be written.
    std::ofstream file;
    if (argumentOutFile) {
        file.open(*argumentOutFile, std::ios::binary);
        if (!file) throw UsageError("cannot write " + printable(*argumentOutFile));
    }
    Call call{*app::programValues().converter, in, out, argument, std::nullopt};
    std::visit(call, method->pointer);
    if (argumentOutFile) {
        // Operations that only read their operand leave it as it was read;
        // an integer operand is not written.
        file << call.argumentOut.value_or(std::string());
        file.close();
        if (!file) throw UsageError("cannot write " + printable(*argumentOutFile));
    }
    return 0;
}

} // namespace cli
