// A file of accounts made into a file of snippets in the page, a piece at a
// time so that the page's worker can say how far it got: the same snippets
// as the command line's batch for every line that holds an account. A line
// that holds none is skipped and listed with its number and why, so that one
// empty line does not cost the whole file. A piece ends at a line end or at
// the end of the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace webui {

enum class SnippetKind { Web = 0, Forum = 1, Chat = 2 };

struct SkippedLine {
    std::size_t line = 0;
    std::string why; // said for the user
};

struct SnippetsMade {
    std::string snippets; // one a line, a newline after each
    std::size_t lines = 0; // lines made
    std::vector<SkippedLine> skipped;
};

// The snippets of `piece`, whose first line is line `firstLine` of the file;
// `atStart` when the piece starts the file.
SnippetsMade makeSnippets(SnippetKind kind, std::string_view piece, bool atStart, std::size_t firstLine,
                          std::string_view hover, bool firstStyle);

} // namespace webui
