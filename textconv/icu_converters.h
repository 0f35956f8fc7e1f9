// The ICU converters behind the code page layer, set up with this program's
// replacement rules. ICU is loaded at the first one opened (icu_library.h).
#pragma once

#include "textconv/icu_library.h"

#include <memory>
#include <string_view>

namespace textconv::codepage::icuconv {

struct ConverterCloser {
    void operator()(UConverter* c) const { icu_library::functions()->ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's Microsoft table "windows-936-2000". Bytes that form no character
// decode to U+FFFD; every character the code page lacks encodes to "?" (ICU
// itself would drop invisible ones such as the zero-width joiner). Null when
// ICU or its table cannot be loaded. The build reads the code page 936 tables
// from it (cp936_data.h), and the tests hold the tables against it.
ConverterPtr openCp936();

// The converter of a character set named as ICU or Windows name it, whose
// undecodable bytes become U+FFFD (never a charset's own substitute, U+001A).
// Null when the name is empty, is no plain name, names nothing ICU knows, or
// ICU cannot be loaded.
ConverterPtr openCharset(std::string_view name);

} // namespace textconv::codepage::icuconv
