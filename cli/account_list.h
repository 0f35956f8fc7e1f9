// The accounts of a batch: one UTF-8 account a line, from a file or standard
// input, as code page 936 texts in input order.
#pragma once

#include "textconv/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Lines end with LF or CR LF; the last line may lack its end, and a UTF-8 byte
// order mark before the first is dropped. A line that is empty, holds a zero
// byte or is not valid UTF-8 is a UsageError naming `source` and the line's
// number, as is input with no lines at all.
std::vector<textconv::Text> readAccounts(std::string_view data, const std::string& source);

// The accounts of FILE, or of standard input for "-"; input that cannot be
// read is a UsageError too.
std::vector<textconv::Text> readAccountsFile(const std::string& file);

} // namespace cli
