/*
 * Each direction sizes its room for the worst case, lets the codepage layer fill it, then keeps
 * the length written.
 */
#include "textconv/utf8_text.h"

#include "textconv/codepage.h"
#include "textconv/utf_bytes.h"

namespace textconv {

Text textFromUtf8(std::string_view utf8) {
    return Text(ByteStorage::written(utf8.size() + utf::kSlack, [&](char* out) {
        return codepage::utf8ToCp936(utf8, out, codepage::Marks::Keep);
    }));
}

std::string utf8FromText(const Text& text) {
    // One code page byte gives at most three UTF-8 bytes; kSlack absorbs block writes past the
    // end.
    std::string out(text.size() * 3 + utf::kSlack, '\0');
    out.resize(codepage::cp936ToUtf8(text.view(), out.data()));
    return out;
}

Text textFromUtf16(std::u16string_view utf16) { return Text(codepage::encodeCp936(utf16)); }

std::u16string utf16FromText(const Text& text) { return codepage::decodeCp936(text.view()); }

} // namespace textconv
