#include "textconv/icu_library.h"

#include <dlfcn.h>

#include <optional>

namespace textconv::icu_library {
namespace {

#define ZEMBROLT_SYMBOL_NAME(name) ZEMBROLT_SYMBOL_TEXT(name)
#define ZEMBROLT_SYMBOL_TEXT(name) #name

std::optional<Library> load() {
    // The library is never closed: converters opened from it live until the
    // program ends.
    void* handle = dlopen(ZEMBROLT_ICU_UC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    Library lib{};
    bool complete = true;
    // ZEMBROLT_SYMBOL_NAME expands the name first: ucnv_open is looked up
    // as the versioned ucnv_open_72 the header renamed it to.
#define ZEMBROLT_ICU_LOAD(name)                                                               \
    lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, ZEMBROLT_SYMBOL_NAME(name))); \
    complete = complete && lib.name != nullptr;
    ZEMBROLT_ICU_FUNCTIONS(ZEMBROLT_ICU_LOAD)
#undef ZEMBROLT_ICU_LOAD
    if (!complete) return std::nullopt;
    return lib;
}

} // namespace

const Library* functions() {
    static const std::optional<Library> lib = load();
    return lib ? &*lib : nullptr;
}

} // namespace textconv::icu_library
