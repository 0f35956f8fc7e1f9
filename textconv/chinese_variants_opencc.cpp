// The simplified/traditional dictionaries on Linux: OpenCC's own library,
// reached through the program's small library around it (opencc_shield.h).
#include "textconv/opencc_dictionaries.h"

#include "textconv/opencc_shield.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <optional>
#include <string>

namespace textconv {
namespace {

// The four calls of the library around OpenCC, loaded at the first map. It
// stays loaded for the rest of the run.
struct OpenccApi {
    decltype(&zembrolt_opencc_open) open;
    decltype(&zembrolt_opencc_close) close;
    decltype(&zembrolt_opencc_convert) convert;
    decltype(&zembrolt_opencc_free) free;
};

template <class Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

// The library lies in lib/zembrolt/ beside the folder of the program, in
// the build tree as where it is installed (bin/ and lib/ side by side).
std::string libraryPath() {
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= self.size()) return {};
    self.resize(static_cast<std::size_t>(n));
    return self.substr(0, self.rfind('/')) + "/../lib/zembrolt/libzembrolt-opencc.so";
}

const OpenccApi* openccApi() {
    static const std::optional<OpenccApi> api = []() -> std::optional<OpenccApi> {
        const std::string path = libraryPath();
        errno = 0;
        void* library = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // Loading OpenCC's library can fail for want of memory to map it
        // into; the next map tries again.
        if (!library && errno == ENOMEM) throw std::bad_alloc();
        if (!library) return std::nullopt;
        const OpenccApi a{symbol<decltype(&zembrolt_opencc_open)>(library, "zembrolt_opencc_open"),
                          symbol<decltype(&zembrolt_opencc_close)>(library, "zembrolt_opencc_close"),
                          symbol<decltype(&zembrolt_opencc_convert)>(library, "zembrolt_opencc_convert"),
                          symbol<decltype(&zembrolt_opencc_free)>(library, "zembrolt_opencc_free")};
        if (!a.open || !a.close || !a.convert || !a.free) {
            dlclose(library);
            return std::nullopt;
        }
        return a;
    }();
    return api ? &*api : nullptr;
}

// Memory that ran out on OpenCC's side runs out on this one.
void throwIfOutOfMemory(int result) {
    if (result == ZEMBROLT_OPENCC_OUT_OF_MEMORY) throw std::bad_alloc();
}

class OpenccDictionaries : public VariantDictionaries {
public:
    OpenccDictionaries(const OpenccApi& api, void* converter) : api_(api), converter_(converter) {}
    ~OpenccDictionaries() override { api_.close(converter_); }

    void map(std::string_view utf8, std::string& out) const override {
        char* converted = nullptr;
        const int result = api_.convert(converter_, utf8.data(), utf8.size(), &converted);
        throwIfOutOfMemory(result);
        if (result != ZEMBROLT_OPENCC_DONE) {
            out.assign(utf8);
            return;
        }
        try {
            out.assign(converted);
        } catch (...) {
            api_.free(converted);
            throw;
        }
        api_.free(converted);
    }

private:
    const OpenccApi& api_;
    void* converter_;
};

} // namespace

std::unique_ptr<VariantDictionaries> openccDictionaries(const std::string& configFile) {
    const OpenccApi* api = openccApi();
    if (!api) return nullptr;
    void* converter = nullptr;
    const int result = api->open(configFile.c_str(), &converter);
    throwIfOutOfMemory(result);
    if (result != ZEMBROLT_OPENCC_DONE) return nullptr;
    try {
        return std::make_unique<OpenccDictionaries>(*api, converter);
    } catch (...) {
        api->close(converter);
        throw;
    }
}

std::unique_ptr<VariantDictionaries> platformVariantDictionaries(VariantDirection direction) {
    return openccDictionaries(direction == VariantDirection::SimplifiedToTraditional
                                  ? ZEMBROLT_OPENCC_DIR "/s2t.json"
                                  : ZEMBROLT_OPENCC_DIR "/t2s.json");
}

} // namespace textconv
