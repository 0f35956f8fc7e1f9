// zembrolt-cli: the snippet generator and the text converter for scripts.
//
// Arguments are UTF-8, and snippets are made from them and printed in UTF-8
// as they stand; only the converter's operations work in code page 936.
#include "cli/account_batch.h"
#include "cli/cli_error.h"
#include "cli/conv_command.h"
#include "cli/input_source.h"
#include "cli/output_sink.h"
#include "cli/process_setup.h"
#include "core/program_texts.h"
#include "core/program_values.h"
#include "core/settings.h"
#include "snippets/snippet_generator.h"
#include "textconv/byte_storage.h"
#include "textconv/unicode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using cli::UsageError;

// A raw string, so its line breaks reach the terminal as they stand here; run() puts it out whole
// for --help. Nothing ties it to kSnippetOptions, so an option added there must be described here
// by hand.
constexpr const char* kUsage = R"(Usage:
  zembrolt-cli web --account TEXT [--hover TEXT|--hover-file FILE] [--style 1|2] [SERVICE]
  zembrolt-cli forum --account TEXT [SERVICE]
  zembrolt-cli chat --account TEXT [SERVICE]
  zembrolt-cli web|forum|chat --accounts-file FILE [OPTION]...
  zembrolt-cli conv OPERATION [ARGUMENT] [--argument-out FILE]
  zembrolt-cli conv --list
  zembrolt-cli --help | --version

web, forum and chat print the snippet (or the chat address) in UTF-8.
SERVICE is [--service classic|alicdn] [--site cntaobao|cnalichn]: the status
service the addresses name. classic is the old plain-HTTP form; alicdn is the
HTTPS form on the service's CDN, whose site key is cntaobao for Taobao
accounts and cnalichn for 1688 accounts.
--accounts-file FILE reads one UTF-8 account a line (FILE - is standard input)
and prints one snippet a line, in the same order; the command's other options
apply to every line. An empty or invalid line prints nothing for the batch.
--hover-file FILE takes the hover text from a UTF-8 file instead, for texts
longer than a command line holds.
conv runs one converter operation: a text or byte operand is read raw from
standard input, an integer operand is ARGUMENT in decimal, DecodeWithCharset
takes the charset name as ARGUMENT. A text or byte result is written raw; an
integer result in decimal with a newline. --argument-out FILE writes the
operand as it stands after the call.
)";

// Hands the same bytes back once they pass. `name` goes into the message unescaped, so a caller
// naming a user's file passes it through cli::printable first.
std::string textArgument(const std::string& name, std::string utf8) {
    if (!textconv::unicode::isValidUtf8(utf8)) throw UsageError(name + " is not valid UTF-8");
    return utf8;
}

// A hover text shows in every snippet of a batch: a larger one is no hover text.
constexpr std::size_t kMaxHoverFile = std::size_t{4} << 20;

// The size limit is enforced by readSmallFile and the zero byte is refused here; whether the text
// is UTF-8 is left to textArgument, which the --hover-file row calls on the result.
std::string readTextFile(const std::string& path) {
    std::string data = cli::readSmallFile(path, kMaxHoverFile);
    // The offset counts from 0: in a file holding "ab", a zero byte and "c", it is 2.
    const auto zero = data.find('\0');
    if (zero != std::string::npos)
        throw UsageError(cli::printable(path) + " holds a zero byte at offset " + std::to_string(zero) +
                         "; a text cannot");
    return data;
}

// What a snippet command is told: the account, and the options that apply
// alike to every account the command makes a snippet for.
struct SnippetOptions {
    std::string account;
    // Tells `--account ""` from no --account at all, which `account` alone cannot, being empty in
    // both cases.
    bool accountGiven = false;
    std::optional<std::string> accountsFile; // a batch: one account a line
    std::string hoverText = std::string(core::kDefaultHoverText);
    bool firstStyle = true;
    snippets::ServiceProfile profile = core::builtInServiceProfile();
};

// Value and N are deduced from the table passed in, so one function serves both --service and
// --site. A value the table lacks ends in a message listing the choices.
template <class Value, std::size_t N>
Value namedArgument(const std::string& option, const std::array<snippets::Named<Value>, N>& names,
                    const std::string& value) {
    if (auto named = snippets::valueNamed(names, value)) return *named;
    throw UsageError(option + " must be " + snippets::choices(names) + ", not " + cli::printable(value));
}

// One row of the option table. `set` is a plain function pointer, so the lambdas in the rows
// capture nothing and work only on the SnippetOptions they are handed.
struct SnippetOption {
    const char* name;
    bool webOnly; // the hover text and the style only show in the web code
    void (*set)(SnippetOptions&, const std::string& value);
};

// parseSnippetOptions finds a row by exact name, so the order of the rows does not matter. A
// setter that refuses its value throws UsageError, which stops parsing at that option.
constexpr SnippetOption kSnippetOptions[] = {
    {"--account", false,
     [](SnippetOptions& o, const std::string& v) {
         o.account = textArgument("--account", v);
         o.accountGiven = true;
     }},
    {"--accounts-file", false, [](SnippetOptions& o, const std::string& v) { o.accountsFile = v; }},
    {"--hover", true, [](SnippetOptions& o, const std::string& v) { o.hoverText = textArgument("--hover", v); }},
    {"--hover-file", true,
     [](SnippetOptions& o, const std::string& v) { o.hoverText = textArgument(cli::printable(v), readTextFile(v)); }},
    {"--style", true,
     [](SnippetOptions& o, const std::string& v) {
         // Compared as text, so "01" is refused as well; past this line anything but "1" can only
         // be "2".
         if (v != "1" && v != "2") throw UsageError("--style must be 1 or 2, not " + cli::printable(v));
         o.firstStyle = v == "1";
     }},
    {"--service", false,
     [](SnippetOptions& o, const std::string& v) {
         o.profile.service = namedArgument("--service", snippets::kStatusServiceNames, v);
     }},
    {"--site", false,
     [](SnippetOptions& o, const std::string& v) {
         o.profile.site = namedArgument("--site", snippets::kStatusSiteNames, v);
     }},
};

// --name VALUE pairs, each at most once.
SnippetOptions parseSnippetOptions(const std::string& command, const std::vector<std::string>& args) {
    SnippetOptions options;
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // A linear search by whole name: neither abbreviations nor the --name=VALUE form match.
        const auto option = std::find_if(std::begin(kSnippetOptions), std::end(kSnippetOptions),
                                         [&](const SnippetOption& o) { return name == o.name; });
        // The end test comes first, since `option` may be dereferenced only when a row was found.
        // A web-only option under another command gets the same message: `forum --style 1` reports
        // --style as unknown.
        if (option == std::end(kSnippetOptions) || (option->webOnly && command != "web"))
            throw UsageError("unknown option: " + cli::printable(name));
        if (i + 1 >= args.size()) throw UsageError(cli::printable(name) + " needs a value");
        // Tested before the setter runs, so a repeated --hover-file is refused without reading the
        // second file.
        if (!given.insert(name).second) throw UsageError(cli::printable(name) + " given twice");
        // The increment here steps onto the value and the loop's own onto the next name: for
        // `--account a --site cntaobao`, i goes 0, 1, 2, 3. The value is taken whatever it looks
        // like, so `--account --site` makes "--site" the account.
        option->set(options, args[++i]);
    }
    // Both set hoverText, so the later one would silently win. Testing after the loop catches them
    // in either order.
    if (given.count("--hover") && given.count("--hover-file"))
        throw UsageError("--hover and --hover-file exclude each other");
    return options;
}

// The command's snippet with all but the account filled in.
snippets::SnippetForm formOf(const snippets::SnippetGenerator& generator, const std::string& command,
                             const SnippetOptions& options) {
    // Whatever is neither web nor forum gets the chat form, so the caller must have checked the
    // command; run() lets only the three names through.
    if (command == "web") return generator.webForm(options.hoverText, options.firstStyle);
    if (command == "forum") return generator.forumForm();
    return generator.chatForm();
}

int runSnippet(const std::string& command, const std::vector<std::string>& args, cli::BlockOutput& out) {
    const SnippetOptions options = parseSnippetOptions(command, args);
    auto& generator = core::programValues().generator;
    // Set before formOf, because the form comes from this generator with all but the account
    // filled in. The generator is the program-wide one, so the profile stays set after this call.
    generator.setProfile(options.profile);
    snippets::SnippetForm form = formOf(generator, command, options);
    if (!options.accountsFile) {
        // Catches both a missing --account and one given as an empty string.
        if (options.account.empty()) throw UsageError(std::string(core::kEmptyAccountMessage));
        form.write(options.account, out);
        out.put("\n");
        return 0;
    }
    // Goes by accountGiven rather than the text, so even an empty --account beside --accounts-file
    // is refused, before the accounts file is opened.
    if (options.accountGiven) throw UsageError("--account and --accounts-file exclude each other");
    // The form is built once and reused for every account; only the account changes between
    // writes.
    cli::runBatch(*options.accountsFile, [&](std::string_view account) { form.write(account, out); }, out);
    return 0;
}

// Returns the exit status or throws; main turns the exceptions into messages. Arguments after
// --help or --version are ignored.
int run(const std::vector<std::string>& args, cli::BlockOutput& out) {
    if (args.empty()) throw UsageError("no command given (see zembrolt-cli --help)");
    const std::string& command = args[0];
    // Relies on the empty check above: begin() + 1 is valid only when there is a first element.
    // With a command alone, `rest` is empty.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h") {
        out.put(kUsage);
        return 0;
    }
    if (command == "--version") {
        out.put("zembrolt-cli " + std::string(core::settings::kVersion) + '\n');
        return 0;
    }
    if (command == "web" || command == "forum" || command == "chat") return runSnippet(command, rest, out);
    // conv is given the descriptors, not `out`, so `out` is still empty when main flushes it.
    if (command == "conv") return cli::runConv(rest, cli::kStandardInput, cli::kStandardOutput);
    throw UsageError("unknown command: " + cli::printable(command));
}

void fail(const std::string& message) { cli::writeStandardError("zembrolt-cli: " + message + '\n'); }

constexpr const char* kOutOfMemory = "out of memory";

// Memory that runs out where no exception may pass (a destructor, a function
// declared not to throw) ends the program through std::terminate: still one
// line and status 2 rather than an abort.
[[noreturn]] void onTerminate() {
    // Null when std::terminate was called with no exception in flight; that goes straight to the
    // abort.
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            // Rethrown only to learn its type; any type but bad_alloc is swallowed below and falls
            // through to the abort.
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            fail(kOutOfMemory);
            // _Exit runs no destructors and no atexit handlers.
            std::_Exit(cli::kUsageExit);
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

// The terminate handler is installed first, and the setup calls stand outside the try, so an
// exception leaving one of them ends in onTerminate. So does any exception from the try block that
// the three handlers do not name.
int main(int argc, char** argv) {
    std::set_terminate(onTerminate);
    cli::holdStandardStreams();
    cli::prepareInput();
    cli::prepareOutput();
    try {
        // The program-wide values exist before any command can use them.
        core::programValues();
        // One command, one result, then the program ends.
        textconv::ByteStorage::setResults(textconv::ByteStorage::Results::OncePerRun);
        // Lives inside the try: when a command throws, it is destroyed unflushed and up to one
        // block of pending output is dropped, though blocks already written stay written.
        cli::BlockOutput out;
        const int status = run(cli::commandLineArguments(argc, argv), out);
        // Needed because BlockOutput's destructor writes nothing. Done inside the try so that a
        // failed write still gets its message and status.
        out.flush();
        return status;
    } catch (const UsageError& e) {
        fail(e.what());
    } catch (const std::bad_alloc&) {
        fail(kOutOfMemory);
    } catch (const cli::OutputClosed&) {
        // The reader has what it wanted.
        return 0;
    }
    // Reached only after the UsageError and bad_alloc handlers; the other paths return their own
    // status.
    return cli::kUsageExit;
}
