// ICU's common library, loaded at the first call that needs it rather than
// when the program starts. Binding ICU (and the C++ library it brings) costs
// a run of the command line about as much as converting a megabyte, and most
// operations never call it: code page 936 runs on tables built into the
// program (cp936_data.h), UTF-8, UTF-16, Base64 and the percent codecs on
// loops of their own. ICU serves the character sets named by the user and the
// composition of combining marks.
//
// Every ICU function this layer calls is listed once below; call it as
// icu_library::functions()->name(...). The header's own renaming (ucnv_open
// becomes ucnv_open_72) names both the member and the symbol looked up, so
// the version is the one the program was built against.
#pragma once

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unorm2.h>

namespace textconv::icu_library {

#define ZEMBROLT_ICU_FUNCTIONS(X) \
    X(ucnv_open)                  \
    X(ucnv_close)                 \
    X(ucnv_getName)               \
    X(ucnv_toUnicode)             \
    X(ucnv_setSubstChars)         \
    X(ucnv_setFromUCallBack)      \
    X(ucnv_setToUCallBack)        \
    X(ucnv_cbFromUWriteSub)       \
    X(ucnv_cbToUWriteUChars)      \
    X(unorm2_getNFCInstance)      \
    X(unorm2_composePair)

struct Library {
#define ZEMBROLT_ICU_MEMBER(name) decltype(&::name) name;
    ZEMBROLT_ICU_FUNCTIONS(ZEMBROLT_ICU_MEMBER)
#undef ZEMBROLT_ICU_MEMBER
};

// ICU's functions, loading the library at the first call; null when it
// cannot be loaded or lacks one of them. Safe to call from any thread.
const Library* functions();

} // namespace textconv::icu_library
