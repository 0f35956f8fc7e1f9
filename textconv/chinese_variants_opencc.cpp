// The simplified/traditional dictionaries on Linux: OpenCC's own library.
#include "textconv/opencc_dictionaries.h"

#include <dlfcn.h>
#include <opencc.h>

#include <optional>

namespace textconv {
namespace {

// The four calls of OpenCC's C API this map makes, from the library loaded at
// the first map. It stays loaded for the rest of the run.
struct OpenccApi {
    decltype(&opencc_open) open;
    decltype(&opencc_close) close;
    decltype(&opencc_convert_utf8) convert;
    decltype(&opencc_convert_utf8_free) free;
};

template <class Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

const OpenccApi* openccApi() {
    static const std::optional<OpenccApi> api = []() -> std::optional<OpenccApi> {
        void* library = dlopen(ZEMBROLT_OPENCC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) return std::nullopt;
        const OpenccApi a{symbol<decltype(&opencc_open)>(library, "opencc_open"),
                          symbol<decltype(&opencc_close)>(library, "opencc_close"),
                          symbol<decltype(&opencc_convert_utf8)>(library, "opencc_convert_utf8"),
                          symbol<decltype(&opencc_convert_utf8_free)>(library, "opencc_convert_utf8_free")};
        if (!a.open || !a.close || !a.convert || !a.free) {
            dlclose(library);
            return std::nullopt;
        }
        return a;
    }();
    return api ? &*api : nullptr;
}

const opencc_t kNotLoaded = reinterpret_cast<opencc_t>(-1); // what opencc_open gives on failure

class OpenccDictionaries : public VariantDictionaries {
public:
    OpenccDictionaries(const OpenccApi& api, opencc_t handle) : api_(api), handle_(handle) {}
    ~OpenccDictionaries() override { api_.close(handle_); }

    void map(std::string_view utf8, std::string& out) const override {
        char* converted = api_.convert(handle_, utf8.data(), utf8.size());
        if (!converted) {
            out.assign(utf8);
            return;
        }
        out.assign(converted);
        api_.free(converted);
    }

private:
    const OpenccApi& api_;
    opencc_t handle_;
};

} // namespace

std::unique_ptr<VariantDictionaries> openccDictionaries(const std::string& configFile) {
    const OpenccApi* api = openccApi();
    if (!api) return nullptr;
    const opencc_t handle = api->open(configFile.c_str());
    if (handle == kNotLoaded || handle == nullptr) return nullptr;
    return std::make_unique<OpenccDictionaries>(*api, handle);
}

std::unique_ptr<VariantDictionaries> platformVariantDictionaries(VariantDirection direction) {
    return openccDictionaries(direction == VariantDirection::SimplifiedToTraditional
                                  ? ZEMBROLT_OPENCC_DIR "/s2t.json"
                                  : ZEMBROLT_OPENCC_DIR "/t2s.json");
}

} // namespace textconv
