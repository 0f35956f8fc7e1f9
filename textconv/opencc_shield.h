// The one way into OpenCC's library: four C functions, in a small library
// of the program's own (libzembrolt-opencc.so) that is linked with OpenCC
// and the shared C++ runtime OpenCC uses.
//
// The command line carries its own copy of the C++ runtime, and an
// exception cannot cross from one runtime into another: an allocation that
// fails inside OpenCC would abort the program. These functions catch every
// exception on OpenCC's side and answer with a result code instead.
#pragma once

#include <stddef.h>

extern "C" {

enum ZembroltOpenccResult {
    ZEMBROLT_OPENCC_DONE = 0,
    ZEMBROLT_OPENCC_FAILED = 1,        // the configuration or its dictionaries cannot be loaded
    ZEMBROLT_OPENCC_OUT_OF_MEMORY = 2,
};

// Loads the configuration at `config` into `*converter`.
int zembrolt_opencc_open(const char* config, void** converter);
// Maps `length` bytes of UTF-8 at `utf8`; `*converted` is then a zero-ended
// text that zembrolt_opencc_free gives back.
int zembrolt_opencc_convert(void* converter, const char* utf8, size_t length, char** converted);
void zembrolt_opencc_free(char* converted);
void zembrolt_opencc_close(void* converter);

} // extern "C"
