// libzembrolt-opencc.so: OpenCC's C interface with every exception caught
// on this side of the library's edge (opencc_shield.h).
#include "textconv/opencc_shield.h"

#include <opencc.h>

#include <cerrno>
#include <new>

namespace {

const opencc_t kNotLoaded = reinterpret_cast<opencc_t>(-1); // what opencc_open gives on failure

// Runs `call`, answering for any exception it lets out.
template <class Call>
int guarded(Call call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return ZEMBROLT_OPENCC_OUT_OF_MEMORY;
    } catch (...) {
        return ZEMBROLT_OPENCC_FAILED;
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int zembrolt_opencc_open(const char* config, void** converter) {
    return guarded([&] {
        errno = 0;
        const opencc_t handle = opencc_open(config);
        // OpenCC says only that the dictionaries failed to load; a mapping
        // that found no memory left is told apart by what it left in errno.
        if (handle == kNotLoaded || handle == nullptr)
            return errno == ENOMEM ? ZEMBROLT_OPENCC_OUT_OF_MEMORY : ZEMBROLT_OPENCC_FAILED;
        *converter = handle;
        return ZEMBROLT_OPENCC_DONE;
    });
}

__attribute__((visibility("default"))) int zembrolt_opencc_convert(void* converter, const char* utf8, size_t length,
                                                                  char** converted) {
    return guarded([&] {
        *converted = opencc_convert_utf8(static_cast<opencc_t>(converter), utf8, length);
        return *converted ? ZEMBROLT_OPENCC_DONE : ZEMBROLT_OPENCC_FAILED;
    });
}

__attribute__((visibility("default"))) void zembrolt_opencc_free(char* converted) {
    opencc_convert_utf8_free(converted);
}

__attribute__((visibility("default"))) void zembrolt_opencc_close(void* converter) {
    guarded([&] { return opencc_close(static_cast<opencc_t>(converter)); });
}

} // extern "C"
