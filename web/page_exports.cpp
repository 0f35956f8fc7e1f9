// The page's entry points into the WebAssembly: the window's events, the
// service profile, the converter and the snippets, for the page's script
// (web/page/) and its worker. Texts come in as UTF-8 at an address and a
// length; a text handed back waits in one buffer the script reads at once.
#include "core/program_values.h"
#include "textconv/method_table.h"
#include "ui/window_program.h"
#include "web/page_batch.h"
#include "web/page_converter.h"
#include "web/page_desktop.h"
#include "web/page_text_check.h"
#include "web/page_window.h"

#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::string handedBack;
std::string batchReport; // of the last piece of a batch

struct Page {
    webui::PageWindow window;
    webui::PageDesktop desktop;
    // There is no closing page on the web: a page cannot end its own tab.
    ui::WindowProgram program{window, core::programValues().generator, desktop, ""};
};
std::unique_ptr<Page> page;

std::string_view view(const char* at, std::size_t size) { return {at, size}; }

int handBack(std::string text) {
    handedBack = std::move(text);
    return static_cast<int>(handedBack.size());
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zb_handed_back() { return handedBack.data(); }
EMSCRIPTEN_KEEPALIVE int zb_handed_back_size() { return static_cast<int>(handedBack.size()); }

// The profile by its names; false (and nothing changed) for a name that
// names nothing.
EMSCRIPTEN_KEEPALIVE int zb_set_profile(const char* service, std::size_t serviceSize, const char* site,
                                        std::size_t siteSize) {
    const auto s = snippets::valueNamed(snippets::kStatusServiceNames, view(service, serviceSize));
    const auto t = snippets::valueNamed(snippets::kStatusSiteNames, view(site, siteSize));
    if (!s || !t) return 0;
    core::programValues().generator.setProfile({*s, *t});
    return 1;
}

EMSCRIPTEN_KEEPALIVE int zb_control_table() { return handBack(webui::controlTableJson()); }
EMSCRIPTEN_KEEPALIVE int zb_operations() { return handBack(webui::operationsJson()); }

// The window, once the page has built its elements. A page has no settings
// file: its script has set the profile chosen on the page (zb_set_profile),
// which the generator keeps.
EMSCRIPTEN_KEEPALIVE int zb_start() {
    if (!page) page = std::make_unique<Page>();
    return page->program.start() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zb_clicked(const char* name, std::size_t size) {
    if (page) page->window.clicked(view(name, size));
}

EMSCRIPTEN_KEEPALIVE void zb_focus(const char* name, std::size_t size, int in) {
    if (!page) return;
    if (in)
        page->window.focusIn(view(name, size));
    else
        page->window.focusOut(view(name, size));
}

// 1 when the window takes the key and the element must not see it.
EMSCRIPTEN_KEEPALIVE int zb_key(int key, int ctrl, int shift, int alt, const char* focused, std::size_t size) {
    if (!page || key < 0 || key > static_cast<int>(ui::Key::Other)) return 0;
    return page->window.keyDown(static_cast<ui::Key>(key), {ctrl != 0, shift != 0, alt != 0}, view(focused, size))
               ? 1
               : 0;
}

// The result's size, or -1 with the message handed back instead.
EMSCRIPTEN_KEEPALIVE int zb_convert(const char* operation, std::size_t operationSize, const char* input,
                                    std::size_t inputSize, const char* argument, std::size_t argumentSize,
                                    int hasArgument) {
    std::optional<std::string_view> arg;
    if (hasArgument) arg = view(argument, argumentSize);
    webui::Conversion c = webui::convert(view(operation, operationSize), view(input, inputSize), arg);
    if (!c.ok) {
        handBack(std::move(c.message));
        return -1;
    }
    return handBack(std::move(c.bytes));
}

// The faults of UTF-8 text (on its way to code page 936 when toCp936), as
// JSON handed back.
EMSCRIPTEN_KEEPALIVE int zb_utf8_faults(const char* text, std::size_t size, int toCp936, int listed) {
    return handBack(webui::utf8FaultsJson(view(text, size), toCp936 != 0, static_cast<std::size_t>(listed)));
}

// The text carried from one encoding ("gbk", "utf-8", "utf-16le") to
// another, handed back; -1 for a name that names none.
EMSCRIPTEN_KEEPALIVE int zb_transcode(const char* from, std::size_t fromSize, const char* to, std::size_t toSize,
                                      const char* text, std::size_t size) {
    const auto f = webui::encodingNamed(view(from, fromSize));
    const auto t = webui::encodingNamed(view(to, toSize));
    if (!f || !t) return -1;
    return handBack(webui::transcode(*f, *t, view(text, size)));
}

// A snippet as the window makes it: kind 0 the web code, 1 the forum code,
// 2 the chat address.
EMSCRIPTEN_KEEPALIVE int zb_snippet(int kind, const char* account, std::size_t accountSize, const char* hover,
                                    std::size_t hoverSize, int firstStyle) {
    const snippets::SnippetGenerator& g = core::programValues().generator;
    const std::string_view a = view(account, accountSize);
    switch (kind) {
    case 0:
        return handBack(g.MakeWebCode(a, view(hover, hoverSize), firstStyle != 0));
    case 1:
        return handBack(g.MakeForumCode(a));
    default:
        return handBack(g.MakeChatAddress(a));
    }
}

// How much of the input the operation may take as its first piece, as near
// `wanted` bytes as it allows (all of it when it may not be cut).
EMSCRIPTEN_KEEPALIVE double zb_first_piece(const char* operation, std::size_t operationSize, const char* input,
                                           std::size_t inputSize, double wanted) {
    const textconv::Method* method = textconv::findMethod(view(operation, operationSize));
    if (!method) return static_cast<double>(inputSize);
    return static_cast<double>(
        textconv::firstPieceLength(method->pieces, view(input, inputSize), static_cast<std::size_t>(wanted)));
}

// 0 when a text operand may be converted a piece at a time, -1 with the
// refusal handed back when the whole would be refused.
EMSCRIPTEN_KEEPALIVE int zb_check_whole_text(const char* operation, std::size_t operationSize, const char* input,
                                             std::size_t inputSize) {
    std::string refusal = webui::wholeTextRefusal(view(operation, operationSize), view(input, inputSize));
    if (refusal.empty()) return 0;
    handBack(std::move(refusal));
    return -1;
}

// The snippets of a piece of a file of accounts, one a line (kind as
// zb_snippet), handed back; what was made and skipped waits for
// zb_batch_report.
EMSCRIPTEN_KEEPALIVE int zb_batch_make(int kind, const char* piece, std::size_t size, int atStart, double firstLine,
                                       const char* hover, std::size_t hoverSize, int firstStyle) {
    webui::SnippetsMade made = webui::makeSnippets(static_cast<webui::SnippetKind>(kind), view(piece, size),
                                                   atStart != 0, static_cast<std::size_t>(firstLine),
                                                   view(hover, hoverSize), firstStyle != 0);
    batchReport = "{\"lines\":" + std::to_string(made.lines) + ",\"skipped\":[";
    for (std::size_t i = 0; i < made.skipped.size(); ++i)
        batchReport += (i ? "," : "") + std::string("{\"line\":") + std::to_string(made.skipped[i].line) +
                       ",\"why\":\"" + made.skipped[i].why + "\"}";
    batchReport += "]}";
    return handBack(std::move(made.snippets));
}

// What the last zb_batch_make made and skipped, as JSON handed back.
EMSCRIPTEN_KEEPALIVE int zb_batch_report() { return handBack(batchReport); }

} // extern "C"
