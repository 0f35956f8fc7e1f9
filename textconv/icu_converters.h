// The ICU converters behind the code page layer, set up with this program's
// replacement rules. The code page 936 tables are read from openCp936() once,
// and the tests hold the tables against it.
#pragma once

#include <unicode/ucnv.h>

#include <memory>
#include <string_view>

namespace textconv::codepage::icuconv {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's Microsoft table "windows-936-2000". Bytes that form no character
// decode to U+FFFD; every character the code page lacks encodes to "?" (ICU
// itself would drop invisible ones such as the zero-width joiner). Null when
// ICU's data lacks the table.
ConverterPtr openCp936();

// The converter of a character set named as ICU or Windows name it, whose
// undecodable bytes become U+FFFD (never a charset's own substitute, U+001A).
// Null when the name is empty, is no plain name, or names nothing ICU knows.
ConverterPtr openCharset(std::string_view name);

} // namespace textconv::codepage::icuconv
