/*
 * Makes the snippets for one piece of an account file. The form is built once for the whole piece
 * from the program-wide generator; then each line is either filled into it or recorded as skipped,
 * with its number and a reason shown to the user. Nothing is kept between calls, so the caller
 * says which line the piece begins on and whether it opens the file.
 */
#include "web/page_batch.h"

#include "core/account_lines.h"
#include "core/program_values.h"

namespace webui {
namespace {

std::string_view withoutByteOrderMark(std::string_view piece, bool atStart) {
    if (atStart && piece.starts_with(core::kByteOrderMark)) piece.remove_prefix(core::kByteOrderMark.size());
    return piece;
}

const char* whyNoAccount(core::LineFault fault) {
    switch (fault) {
    case core::LineFault::Empty:
        return "空行";
    case core::LineFault::ZeroByte:
        return "有零字节";
    case core::LineFault::NotUtf8:
        return "不是有效的 UTF-8（GBK 的号码文件请选“按 GBK 读入”）";
    case core::LineFault::None:
        break;
    }
    return "";
}

} // namespace

SnippetsMade makeSnippets(SnippetKind kind, std::string_view piece, bool atStart, std::size_t firstLine,
                          std::string_view hover, bool firstStyle) {
    const snippets::SnippetGenerator& g = core::programValues().generator;
    snippets::SnippetForm form = kind == SnippetKind::Web     ? g.webForm(hover, firstStyle)
                                 : kind == SnippetKind::Forum ? g.forumForm()
                                                              : g.chatForm();
    SnippetsMade made;
    std::size_t line = firstLine;
    // The line number also advances past a skipped line, because continue still runs ++line: with
    // firstLine 5, an empty second line is reported as 6.
    for (std::string_view rest = withoutByteOrderMark(piece, atStart); !rest.empty(); ++line) {
        const std::string_view account = core::nextAccountLine(rest);
        if (const core::LineFault fault = core::accountLineFault(account); fault != core::LineFault::None) {
            made.skipped.push_back({line, whyNoAccount(fault)});
            continue;
        }
        made.snippets += form.make(account);
        made.snippets += '\n';
        ++made.lines;
    }
    return made;
}

} // namespace webui
