/*
 * Splits input already held in memory into lines, checks each and converts it. The first bad line
 * throws, so a caller gets all the accounts or none. Reading a file or standard input only picks
 * the bytes and the name that messages show for them.
 */
#include "cli/account_list.h"

#include "cli/cli_error.h"
#include "cli/input_file.h"
#include "core/program_texts.h"
#include "textconv/codepage.h"
#include "textconv/utf8_text.h"

#include <iostream>
#include <string_view>

namespace cli {

std::vector<textconv::Text> readAccounts(std::string_view data, const std::string& source) {
    std::string_view rest = data;
    // Editors on Windows start UTF-8 files with a byte order mark.
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);

    std::vector<textconv::Text> accounts;
    for (std::size_t number = 1; !rest.empty(); ++number) {
        // With no newline left, `end` is npos: the line is all that remains and `rest` becomes
        // empty, ending the loop. So "a\nb" and "a\nb\n" both give two lines.
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        const std::string where = source + " line " + std::to_string(number);
        if (line.empty()) throw UsageError(where + " is empty: " + std::string(core::kEmptyAccountMessage));
        // Checked separately because a zero byte is valid UTF-8.
        if (line.find('\0') != std::string_view::npos) throw UsageError(where + " holds a zero byte");
        if (!textconv::codepage::isValidUtf8(line)) throw UsageError(where + " is not valid UTF-8");
        accounts.push_back(textconv::textFromUtf8(line));
    }
    if (accounts.empty()) throw UsageError(source + " holds no accounts");
    return accounts;
}

std::vector<textconv::Text> readAccountsFile(const std::string& file) {
    if (file == "-") return readAccounts(readWhole(std::cin, "standard input"), "standard input");
    return readAccounts(readWholeFile(file), printable(file));
}

} // namespace cli
