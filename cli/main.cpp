// zembrolt-cli: the snippet generator and the text converter for scripts.
//
// Arguments are UTF-8 and become code page 936 text the way the window's
// boxes take typed text; snippets are printed in UTF-8.
#include "app/program_values.h"
#include "cli/cli_error.h"
#include "cli/conv_command.h"
#include "settings.h"
#include "textconv/codepage.h"
#include "textconv/utf8_text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using cli::UsageError;
using textconv::Text;

constexpr const char* kUsage = R"(Usage:
  zembrolt-cli web --account TEXT [--hover TEXT] [--style 1|2]
  zembrolt-cli forum --account TEXT
  zembrolt-cli chat --account TEXT
  zembrolt-cli conv OPERATION [ARGUMENT] [--argument-out FILE]
  zembrolt-cli conv --list
  zembrolt-cli --help | --version

web, forum and chat print the snippet (or the chat address) in UTF-8.
--account-file FILE and --hover-file FILE take the text from a UTF-8 file
instead, for texts longer than a command line holds.
conv runs one converter operation: a text or byte operand is read raw from
standard input, an integer operand is ARGUMENT in decimal, DecodeWithCharset
takes the charset name as ARGUMENT. A text or byte result is written raw; an
integer result in decimal with a newline. --argument-out FILE writes the
operand as it stands after the call.
)";

// Options of the snippet commands: --name VALUE pairs, each at most once.
std::map<std::string, std::string> parseOptions(const std::vector<std::string>& args,
                                                std::initializer_list<std::string> allowed) {
    std::map<std::string, std::string> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            throw UsageError("unknown option: " + cli::printable(name));
        if (i + 1 >= args.size()) throw UsageError(cli::printable(name) + " needs a value");
        if (options.count(name)) throw UsageError(cli::printable(name) + " given twice");
        options[name] = args[++i];
    }
    return options;
}

Text textArgument(const std::string& name, const std::string& utf8) {
    if (!textconv::codepage::isValidUtf8(utf8)) throw UsageError(name + " is not valid UTF-8");
    return textconv::textFromUtf8(utf8);
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("cannot read " + cli::printable(path));
    // read() turns a failing read (a folder) into badbit; iterating the
    // buffer directly would throw.
    std::string data;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw UsageError("cannot read " + cli::printable(path));
    const auto zero = data.find('\0');
    if (zero != std::string::npos)
        throw UsageError(cli::printable(path) + " holds a zero byte at offset " + std::to_string(zero) +
                         "; a text cannot");
    return data;
}

// A text given on the command line (--NAME TEXT) or as the content of a file
// (--NAME-file FILE), whose size no command line limits.
std::optional<Text> textOption(const std::map<std::string, std::string>& options, const std::string& name) {
    const auto given = options.find(name);
    const auto file = options.find(name + "-file");
    if (given != options.end() && file != options.end())
        throw UsageError(name + " and " + name + "-file exclude each other");
    if (given != options.end()) return textArgument(name, given->second);
    if (file != options.end()) return textArgument(cli::printable(file->second), readTextFile(file->second));
    return std::nullopt;
}

Text accountArgument(const std::map<std::string, std::string>& options) {
    Text account = textOption(options, "--account").value_or(Text());
    if (account.empty()) throw UsageError("请输入旺旺号码");
    return account;
}

int runSnippet(const std::string& command, const std::vector<std::string>& args) {
    auto& generator = app::programValues().generator;
    Text result;
    if (command == "web") {
        const auto options =
            parseOptions(args, {"--account", "--account-file", "--hover", "--hover-file", "--style"});
        const Text account = accountArgument(options);
        const Text hoverText =
            textOption(options, "--hover").value_or(textconv::textFromUtf8("点击这里给我发消息"));
        bool firstStyle = true;
        if (auto style = options.find("--style"); style != options.end()) {
            if (style->second != "1" && style->second != "2")
                throw UsageError("--style must be 1 or 2, not " + cli::printable(style->second));
            firstStyle = style->second == "1";
        }
        result = generator.MakeWebCode(account, hoverText, firstStyle);
    } else if (command == "forum") {
        result = generator.MakeForumCode(accountArgument(parseOptions(args, {"--account", "--account-file"})));
    } else {
        result = generator.MakeChatAddress(accountArgument(parseOptions(args, {"--account", "--account-file"})));
    }
    std::cout << textconv::utf8FromText(result) << '\n';
    return 0;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError("no command given (see zembrolt-cli --help)");
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "zembrolt-cli " << app::settings::kVersion << '\n';
        return 0;
    }
    if (command == "web" || command == "forum" || command == "chat") return runSnippet(command, rest);
    if (command == "conv") return cli::runConv(rest, std::cin, std::cout);
    throw UsageError("unknown command: " + cli::printable(command));
}

} // namespace

int main(int argc, char** argv) {
    // The program-wide values exist before any command can use them.
    app::programValues();
    std::ios::sync_with_stdio(false);
    try {
        const int status = run(std::vector<std::string>(argv + 1, argv + argc));
        // A result that did not reach its reader is no success.
        if (!std::cout.flush()) throw UsageError("cannot write standard output");
        return status;
    } catch (const UsageError& e) {
        std::cout.flush();
        std::cerr << "zembrolt-cli: " << e.what() << '\n';
        return cli::kUsageExit;
    }
}
