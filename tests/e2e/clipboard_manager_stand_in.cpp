// A clipboard manager as small as the freedesktop protocol allows, for the
// end-to-end test: it owns CLIPBOARD_MANAGER; asked to SAVE_TARGETS by a
// program that is ending, it reads the clipboard's UTF-8 text from that
// program (in increments when large), answers, and serves the text on the
// clipboard itself from then on. It prints "ready" once it owns
// CLIPBOARD_MANAGER and "saved N" after each save.
#include "qt/x_selection_owner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

using x11::internAtom;

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Owned = std::unique_ptr<T, Free>;

xcb_connection_t* c;
xcb_window_t window;
xcb_atom_t clipboard, manager, saveTargets, utf8String, incr, incoming;

Owned<xcb_generic_event_t> waitFor(std::uint8_t type) {
    for (;;) {
        Owned<xcb_generic_event_t> event(xcb_wait_for_event(c));
        if (!event) std::exit(1);
        if ((event->response_type & 0x7F) == type) return event;
    }
}

// The property's value, deleted as it is read (which asks an INCR sender for more).
std::optional<std::pair<xcb_atom_t, std::string>> takeProperty() {
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 1, window, incoming, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4), nullptr));
    if (!reply) return std::nullopt;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    xcb_flush(c);
    const auto size = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    return std::pair{reply->type, std::string(data, size)};
}

// The clipboard's text as its present owner serves it.
std::optional<std::string> readClipboard(xcb_timestamp_t time) {
    xcb_convert_selection(c, window, clipboard, utf8String, incoming, time);
    xcb_flush(c);
    auto notify = waitFor(XCB_SELECTION_NOTIFY);
    const auto* selection = reinterpret_cast<xcb_selection_notify_event_t*>(notify.get());
    if (selection->property == XCB_ATOM_NONE) return std::nullopt;
    auto first = takeProperty();
    if (!first) return std::nullopt;
    if (first->first != incr) return first->second;
    std::string text;
    for (;;) {
        auto event = waitFor(XCB_PROPERTY_NOTIFY);
        const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
        if (p->atom != incoming || p->state != XCB_PROPERTY_NEW_VALUE) continue;
        auto part = takeProperty();
        if (!part) return std::nullopt;
        if (part->second.empty()) return text;
        text += part->second;
    }
}

} // namespace

int main() {
    int screenNumber = 0;
    c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    window = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    clipboard = internAtom(c, "CLIPBOARD");
    manager = internAtom(c, "CLIPBOARD_MANAGER");
    saveTargets = internAtom(c, "SAVE_TARGETS");
    utf8String = internAtom(c, "UTF8_STRING");
    incr = internAtom(c, "INCR");
    incoming = internAtom(c, "_STAND_IN_INCOMING");

    x11::SelectionOwner managing(c, window, manager, "");
    if (!managing.take()) return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    std::unique_ptr<x11::SelectionOwner> serving;
    for (;;) {
        Owned<xcb_generic_event_t> event(xcb_wait_for_event(c));
        if (!event) return 0;
        const auto type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
            if (request->selection == manager && request->target == saveTargets) {
                const std::optional<std::string> text = readClipboard(request->time);
                if (text) {
                    serving = std::make_unique<x11::SelectionOwner>(c, window, clipboard, *text);
                    if (!serving->take()) serving.reset();
                }
                x11::notifyRequestor(c, request, serving ? request->property : xcb_atom_t{XCB_ATOM_NONE});
                std::printf("saved %zu\n", text ? text->size() : 0);
                std::fflush(stdout);
                continue;
            }
        }
        managing.handle(event.get());
        if (serving && !serving->handle(event.get())) serving.reset();
    }
}
