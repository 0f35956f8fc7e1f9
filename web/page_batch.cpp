#include "web/page_batch.h"

#include "core/account_lines.h"
#include "core/program_texts.h"
#include "core/program_values.h"

namespace webui {
namespace {

std::string_view withoutByteOrderMark(std::string_view piece, bool atStart) {
    if (atStart && piece.starts_with(core::kByteOrderMark)) piece.remove_prefix(core::kByteOrderMark.size());
    return piece;
}

} // namespace

LinesChecked checkAccountLines(std::string_view piece, bool atStart, std::size_t firstLine) {
    LinesChecked checked;
    for (std::string_view rest = withoutByteOrderMark(piece, atStart); !rest.empty(); ++checked.lines) {
        const std::string where = "第 " + std::to_string(firstLine + checked.lines) + " 行";
        switch (core::accountLineFault(core::nextAccountLine(rest))) {
        case core::LineFault::Empty:
            checked.fault = where + "是空的：" + std::string(core::kEmptyAccountMessage);
            return checked;
        case core::LineFault::ZeroByte:
            checked.fault = where + "有零字节";
            return checked;
        case core::LineFault::NotUtf8:
            checked.fault = where + "不是有效的 UTF-8";
            return checked;
        case core::LineFault::None:
            break;
        }
    }
    return checked;
}

std::string makeSnippets(SnippetKind kind, std::string_view piece, bool atStart, std::string_view hover,
                         bool firstStyle) {
    const snippets::SnippetGenerator& g = core::programValues().generator;
    snippets::SnippetForm form = kind == SnippetKind::Web     ? g.webForm(hover, firstStyle)
                                 : kind == SnippetKind::Forum ? g.forumForm()
                                                              : g.chatForm();
    std::string out;
    for (std::string_view rest = withoutByteOrderMark(piece, atStart); !rest.empty();) {
        out += form.make(core::nextAccountLine(rest));
        out += '\n';
    }
    return out;
}

} // namespace webui
