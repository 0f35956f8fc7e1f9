// One text served on an X selection, as a selection owner must serve it:
// the formats on offer (TARGETS), the time it was taken (TIMESTAMP), several
// conversions at once (MULTIPLE), and the UTF-8 text itself, in increments
// (INCR) when it is larger than one request may carry.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace x11 {

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name);

// Tells the requestor of a selection that its conversion is in PROPERTY, or
// failed (None).
void notifyRequestor(xcb_connection_t* connection, const xcb_selection_request_event_t* request,
                     xcb_atom_t property);

class SelectionOwner {
public:
    // `window` is this client's own window; it must report property changes.
    SelectionOwner(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t selection, std::string utf8);

    // Takes the selection at the server's present time; false when the
    // server did not make this window the owner.
    bool take();

    // Handles one event from the connection; false once another client has
    // taken the selection.
    bool handle(const xcb_generic_event_t* event);

private:
    struct Atoms {
        xcb_atom_t targets, timestamp, multiple, incr, atomPair, utf8String, textPlainUtf8, text, clock;
    };
    struct Transfer {
        xcb_atom_t type;
        std::size_t offset;
    };

    xcb_timestamp_t serverTime();
    void answer(const xcb_selection_request_event_t* request);
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property);
    void sendNextIncrement(xcb_window_t requestor, xcb_atom_t property);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_atom_t selection_;
    std::string text_;
    Atoms atoms_{};
    xcb_timestamp_t takenAt_ = XCB_CURRENT_TIME;
    std::size_t increment_;
    std::map<std::pair<xcb_window_t, xcb_atom_t>, Transfer> transfers_;
};

} // namespace x11
