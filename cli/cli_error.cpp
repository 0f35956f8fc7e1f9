/*
 * Error lines share one quoting rule, the one in core::quoted.
 */
#include "cli/cli_error.h"

#include "core/quoted_text.h"

namespace cli {

std::string printable(std::string_view input) { return core::quoted(input); }

} // namespace cli
