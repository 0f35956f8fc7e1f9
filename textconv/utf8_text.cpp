#include "textconv/utf8_text.h"

#include "textconv/codepage.h"

namespace textconv {

Text textFromUtf8(std::string_view utf8) { return textFromUtf16(codepage::decodeUtf8(utf8)); }

std::string utf8FromText(const Text& text) { return codepage::encodeUtf8(utf16FromText(text)); }

Text textFromUtf16(std::u16string_view utf16) { return Text(codepage::encodeCp936(utf16)); }

std::u16string utf16FromText(const Text& text) { return codepage::decodeCp936(text.view()); }

} // namespace textconv
