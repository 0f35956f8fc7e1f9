// TextConverter: the stateless text and character-set converter.
//
// Every operation is virtual and declared in slot order: the declaration
// order is the method table's order, and method_table.h lists the same slots
// by name for callers that dispatch by name (the command line). Operations
// that build on others call them through the table, on the same instance.
//
// Arguments are taken by reference and only read, except where an operation
// says it writes its argument back. Every result is a fresh value.
#pragma once

#include "textconv/text.h"

#include <cstdint>
#include <memory>

namespace textconv {

class TextConverter final {
public:
    TextConverter() = default;
    TextConverter(const TextConverter&) = default;
    TextConverter& operator=(const TextConverter&) = default;
    // No virtual destructor: it would take table slots of its own. Release an
    // instance with Destroy() and then delete it (ConverterPtr does both).

    // Not a table entry: the hexadecimal reader under UrlDecodeUtf8. A
    // character that is no hexadecimal digit counts -2; the sum wraps as a
    // 64-bit value and its low 32 bits are the result.
    std::int32_t ParseHex(const Text& hex) const;

    // 0: the destroy routine; there is nothing to release.
    virtual void Destroy();
    // 1: a new instance sharing this one's method table.
    virtual TextConverter* Copy() const;
    // 2: UTF-8 bytes of the text, percent-encoded (0x21..0x7A pass as they are).
    virtual Text UrlEncodeUtf8(const Text& text) const;
    // 3: percent-escapes (read by ParseHex) to bytes, read as UTF-8 by Utf8ToText.
    virtual Text UrlDecodeUtf8(const Text& text) const;
    // 4: UTF-8 to code page 936 text, up to the first zero character.
    virtual Text Utf8ToGbk(const Bytes& utf8) const;
    // 5: twin of TextToUtf8.
    virtual Bytes AnsiToUtf8(const Text& text) const;
    // 6: bytes in a named character set to text; the empty text for a name
    // that is empty or unknown.
    virtual Text DecodeWithCharset(const Bytes& data, const Text& charset) const;
    // 7: percent-escapes every byte but * , - . / 0-9 @ A-Z _ a-z.
    virtual Text UrlEncode(const Text& text) const;
    // 8: percent-escapes back to bytes, one by one; an escape of 0 gives nothing.
    virtual Text UrlDecode(const Text& text) const;
    // 9: UTF-16LE of the text followed by one zero unit; empty for the empty text.
    virtual Bytes GbkToUtf16(const Text& text) const;
    // 10: UTF-16LE up to its first zero unit to code page 936 text, base
    // characters and combining marks composed first.
    virtual Text Utf16ToGbk(const Bytes& utf16) const;
    // 11: as AnsiToUtf16, but the empty text gives one zero unit.
    virtual Bytes TextToUtf16(const Text& text) const;
    // 12: UTF-16LE of the text followed by one zero unit; empty for the empty text.
    virtual Bytes AnsiToUtf16(const Text& text) const;
    // 13: twin of GbkToUtf16.
    virtual Bytes GbkToUnicode(const Text& text) const;
    // 14: UTF-8 of the text followed by one zero byte; empty for the empty text.
    virtual Bytes TextToUtf8(const Text& text) const;
    // 15: twin of Utf8ToGbk.
    virtual Text Utf8ToText(const Bytes& utf8) const;
    // 16: UTF-8 of UTF-16LE data up to and including its first zero unit.
    virtual Bytes Utf16ToUtf8(const Bytes& utf16) const;
    // 17: UTF-8 to UTF-16LE, every byte converted; no zero unit is added.
    virtual Bytes Utf8ToUtf16(const Bytes& utf8) const;
    // 18, 19: simplified and traditional Chinese characters, each way. The
    // result is exactly as long as the text: spaces fill a shorter mapping.
    virtual Text SimplifiedToTraditional(const Text& text) const;
    virtual Text TraditionalToSimplified(const Text& text) const;

    // 20: code of a one-character printable ASCII text (32..126), else 0.
    virtual std::int32_t CharToCode(const Text& text) const;
    // 21: the one-character text of a printable ASCII code, else empty.
    virtual Text CodeToChar(std::int32_t code) const;
    // 22: virtual-key code of a key name ("回车键" gives 13), else 0.
    virtual std::int32_t KeyNameToCode(const Text& name) const;
    // 23: key name of a virtual-key code, else empty.
    virtual Text KeyCodeToName(std::int32_t code) const;
    // 24: twin of KeyNameToCode.
    virtual std::int32_t KeyNameToVirtualKey(const Text& name) const;
    // 25: twin of KeyCodeToName.
    virtual Text VirtualKeyToName(std::int32_t code) const;
    // 26: four-digit area-position code of one GB2312 character, else empty.
    virtual Text AreaPositionCode(const Text& text) const;
    // 27: hexadecimal of the text's first and last byte codes, 256 added to each.
    virtual Text InternalCodeHex(const Text& text) const;
    // 28: Base64 with "=" padding; pads `data` itself with zero bytes to a
    // multiple of 3.
    virtual Text Base64Encode(Bytes& data) const;
    // 29: Base64 decoding by fixed rules for malformed input; first removes
    // spaces, full-width spaces and CR LF pairs from `text` itself. Decodes
    // the whole text in one call and yields to nothing on the way: a caller
    // that must stay responsive runs it off its user-interface thread, as
    // the page runs conversions in its worker.
    virtual Bytes Base64Decode(Text& text) const;

private:
    Bytes textToUtf8(const Text& text) const;
    Bytes gbkToUtf16(const Text& text) const;
    Text utf8ToGbk(const Bytes& utf8) const;
    std::int32_t keyNameToCode(const Text& name) const;
    Text keyCodeToName(std::int32_t code) const;
};

// Calls Destroy, then frees the instance: the release protocol of the class.
struct ConverterDeleter {
    void operator()(TextConverter* c) const {
        if (!c) return;
        c->Destroy();
        delete c;
    }
};
using ConverterPtr = std::unique_ptr<TextConverter, ConverterDeleter>;

} // namespace textconv
