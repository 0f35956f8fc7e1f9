#include "web/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace webui::page {
namespace {

// A text handed out of the page: malloc'd, freed here.
struct Free {
    void operator()(void* p) const { std::free(p); }
};

// clang-format off
EM_JS(void, jsCall, (const char* method, const char* a, size_t an, const char* b, size_t bn, int n), {
    const text = (p, len) => new TextDecoder().decode(HEAPU8.subarray(p, p + len));
    Module.page[UTF8ToString(method)](text(a, an), text(b, bn), n);
});

EM_JS(int, jsAsk, (const char* method, const char* a, size_t an), {
    return Module.page[UTF8ToString(method)](new TextDecoder().decode(HEAPU8.subarray(a, a + an))) ? 1 : 0;
});

EM_JS(void, jsSelect, (const char* box, size_t boxn, double from, double to), {
    Module.page.select(new TextDecoder().decode(HEAPU8.subarray(box, box + boxn)), from, to);
});

// The box's value as UTF-8: its address in *out, its length returned. The
// browser's encoder writes straight into the heap, where a loop over the
// value's UTF-16 units took ten times as long; an unpaired surrogate becomes
// U+FFFD, which is as many units and UTF-8 bytes as the surrogate counts.
EM_JS(size_t, jsText, (const char* box, size_t boxn, void** out), {
    const value = Module.page.value(new TextDecoder().decode(HEAPU8.subarray(box, box + boxn)));
    const room = value.length * 3 + 1;
    const at = _malloc(room);
    const written = new TextEncoder().encodeInto(value, HEAPU8.subarray(at, at + room)).written;
    HEAPU32[out >> 2] = at;
    return written;
});
// clang-format on

void call(const char* method, std::string_view a, std::string_view b = {}, int n = 0) {
    jsCall(method, a.data(), a.size(), b.data(), b.size(), n);
}

bool ask(const char* method, std::string_view a) { return jsAsk(method, a.data(), a.size()) != 0; }

} // namespace

std::string text(std::string_view box) {
    void* raw = nullptr;
    const std::size_t n = jsText(box.data(), box.size(), &raw);
    const std::unique_ptr<void, Free> owned(raw);
    return std::string(static_cast<const char*>(raw), n);
}

void setText(std::string_view box, std::string_view utf8) { call("setValue", box, utf8); }
bool checked(std::string_view radio) { return ask("isChecked", radio); }
void check(std::string_view radio) { call("check", radio); }
bool canFocus(std::string_view control) { return ask("canFocus", control); }
void focus(std::string_view control) { call("focus", control); }

void select(std::string_view box, std::size_t from, std::size_t to) {
    jsSelect(box.data(), box.size(), static_cast<double>(from), static_cast<double>(to));
}

void openInNewTab(std::string_view address) { call("openInNewTab", address); }
void showNotice(std::string_view title, std::string_view message, int timeoutMs) {
    call("showNotice", title, message, timeoutMs);
}
void putOnClipboard(std::string_view text) { call("putOnClipboard", text); }
void showFailure(std::string_view title, std::string_view message) { call("showFailure", title, message); }

} // namespace webui::page
