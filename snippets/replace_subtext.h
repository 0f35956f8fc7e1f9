// ReplaceSubtext: replacement on code page 936 bytes that never splits a
// double-byte character.
#pragma once

#include "textconv/text.h"

namespace snippets {

enum class CaseMode { Sensitive, AsciiInsensitive };

inline constexpr int kUnlimited = -1;

// Replaces matches of `subtext` from the 1-based byte position `start` on, at
// most `limit` times (negative: no limit). A match can only begin at a
// character boundary. In AsciiInsensitive mode A-Z equal a-z; every other byte
// must be equal. Linear in the text's length for a fixed subtext.
textconv::Text ReplaceSubtext(const textconv::Text& text, const textconv::Text& subtext,
                              const textconv::Text& replacement, int start = 1,
                              int limit = kUnlimited, CaseMode mode = CaseMode::Sensitive);

} // namespace snippets
