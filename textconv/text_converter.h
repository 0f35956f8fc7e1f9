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
    // instance with Destroy() and then delete it (see ReleaseConverter).

    // 0: the destroy routine; there is nothing to release.
    virtual void Destroy();
    // 1: a new instance sharing this one's method table.
    virtual TextConverter* Copy() const;
    // 2: UTF-8 bytes of the text, percent-encoded (0x21..0x7A pass as they are).
    virtual Text UrlEncodeUtf8(const Text& text) const;
    // 5: twin of TextToUtf8.
    virtual Bytes AnsiToUtf8(const Text& text) const;
    // 12: UTF-16LE of the text followed by one zero unit; empty for the empty text.
    virtual Bytes AnsiToUtf16(const Text& text) const;
    // 14: UTF-8 of the text followed by one zero byte; empty for the empty text.
    virtual Bytes TextToUtf8(const Text& text) const;
    // 16: UTF-8 of UTF-16LE data up to and including its first zero unit.
    virtual Bytes Utf16ToUtf8(const Bytes& utf16) const;

private:
    Bytes textToUtf8(const Text& text) const;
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
