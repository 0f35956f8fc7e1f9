// A batch: one UTF-8 account a line, from a file or standard input, and one
// snippet a line for them, in input order.
//
// All or nothing: the whole input is read and checked before the first
// snippet is written, so a bad line prints nothing. The input is held once
// (a regular file mapped, anything else read into memory); the snippets are
// written in blocks as they are made, so memory does not grow with them.
#pragma once

#include "cli/output_sink.h"

#include <functional>
#include <string>
#include <string_view>

namespace cli {

// Lines end with LF or CR LF; the last line may lack its end, and a UTF-8
// byte order mark before the first is dropped. A line that is empty, holds a
// zero byte or is not valid UTF-8 is a UsageError naming the input and the
// line's number, as is input with no lines at all; checking stops there,
// without reading on.
//
// `write` makes the snippet of each line's account (UTF-8, its line end
// taken off) into `out`; a newline follows each.
void runBatch(const std::string& file, const std::function<void(std::string_view account)>& write,
              BlockOutput& out);

} // namespace cli
