/*
 * Resolves the characters that the inline table reads cannot settle, by binary search over mark
 * tables that must stay sorted by code point.
 */
#include "textconv/cp936_tables.h"

#include <algorithm>

namespace textconv::codepage {

std::uint16_t Cp936Encoding::bytes(char32_t c) const {
    if (c >= 0x10000) return '?';
    const std::uint16_t e = data::kCp936Entries[c];
    // Returned as it is, 0x100 would be written as the two bytes 01 00.
    if (e != data::kEntryMark) return e;
    const data::MarkBytes* marks = data::kBmpMarks;
    const data::MarkBytes* mark = std::lower_bound(marks, marks + data::kBmpMarkCount, c,
                                                   [](const data::MarkBytes& m, char32_t k) { return m.codePoint < k; });
    return mark->bytes; // every kEntryMark has its entry there
}

bool Cp936Encoding::isMark(char32_t c) const {
    if (c < 0x10000) return data::kCp936Entries[c] == data::kEntryMark;
    const data::CodePointRange* ranges = data::kSupplementaryMarks;
    // Finds the first range ending at or after c; c may still lie in the gap before it, hence the
    // check of first.
    const data::CodePointRange* r =
        std::lower_bound(ranges, ranges + data::kSupplementaryMarkCount, c,
                         [](const data::CodePointRange& range, char32_t k) { return range.last < k; });
    return r != ranges + data::kSupplementaryMarkCount && r->first <= c;
}

const Cp936Decoding& cp936Decoding() { return data::kCp936Decoding; }

const Cp936Encoding& cp936Encoding() {
    static const Cp936Encoding encoding;
    return encoding;
}

} // namespace textconv::codepage
