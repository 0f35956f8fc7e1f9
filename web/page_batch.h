// A file of accounts made into a file of snippets in the page, a piece at a
// time so that the page's worker can say how far it got: the same lines and
// the same snippets as the command line's batch. A piece ends at a line end
// or at the end of the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace webui {

// Checks every line of `piece`, the first of which is line `firstLine` of
// the file; `atStart` when the piece starts the file. The lines' count, or
// the first fault, said for the user.
struct LinesChecked {
    std::size_t lines = 0;
    std::string fault;
};
LinesChecked checkAccountLines(std::string_view piece, bool atStart, std::size_t firstLine);

enum class SnippetKind { Web = 0, Forum = 1, Chat = 2 };

// The snippet of each line's account, a newline after each.
std::string makeSnippets(SnippetKind kind, std::string_view piece, bool atStart, std::string_view hover,
                         bool firstStyle);

} // namespace webui
