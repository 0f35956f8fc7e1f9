/*
 * Finds lines too long to wrap and gives the edit styles for either layout.
 */
#include "win32/code_box.h"

namespace winui {

bool hasLongLine(std::wstring_view text, std::size_t limit) {
    if (text.size() <= limit) return false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(L"\r\n", start);
        const std::size_t line = (end == std::wstring_view::npos ? text.size() : end) - start;
        if (line > limit) return true;
        if (end == std::wstring_view::npos) break;
        // In a CR LF pair the LF ends an empty line, which cannot exceed the limit.
        start = end + 1;
    }
    return false;
}

DWORD codeBoxStyle(bool wraps) {
    const DWORD style = ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;
    // ES_AUTOHSCROLL is what turns wrapping off.
    return wraps ? style : style | ES_AUTOHSCROLL | WS_HSCROLL;
}

} // namespace winui
