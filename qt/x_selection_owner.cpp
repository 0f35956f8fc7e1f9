/*
 * Serves one text to other X clients by writing it into properties of their windows and then
 * notifying them. take() runs first: it fixes takenAt_, which answer() later uses to turn away
 * older requests. After that, handle() expects the connection's events one by one and passes
 * requests to answer() and property deletions to sendNextIncrement(). A text too large for one
 * property is spread over many such calls, with transfers_ keeping the position for each pair of
 * window and property.
 */
#include "qt/x_selection_owner.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace x11 {
namespace {

// xcb allocates replies and events with malloc, so they must go back through free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Largest increment: well inside one request even without BIG-REQUESTS
// (262140 bytes), and small enough that a reader gets it in one piece.
constexpr std::size_t kLargestIncrement = 256 * 1024 - 1024;

// `count` is in units of `format` bits, not bytes: format 32 with count 1 writes four bytes.
void replaceProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
                     std::size_t count, const void* data) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, format, static_cast<std::uint32_t>(count), data);
}

} // namespace

// Waits for the server's answer, one round trip per name. The 0 has a missing atom created; a
// failed request gives None.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void notifyRequestor(xcb_connection_t* connection, const xcb_selection_request_event_t* request,
                     xcb_atom_t property) {
    // Events travel as 32 bytes whatever their type's size.
    alignas(xcb_selection_notify_event_t) char buffer[32] = {};
    auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(buffer);
    notify->response_type = XCB_SELECTION_NOTIFY;
    notify->time = request->time;
    notify->requestor = request->requestor;
    notify->selection = request->selection;
    notify->target = request->target;
    notify->property = property;
    xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
    // Requests keep their order, so a property written before this event is in place when the
    // requestor hears of it.
    xcb_flush(connection);
}

SelectionOwner::SelectionOwner(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t selection,
                               std::string utf8)
    : connection_(connection), window_(window), selection_(selection), text_(std::move(utf8)) {
    // Filled by position, so the order here must match the members of Atoms.
    atoms_ = {internAtom(connection, "TARGETS"),    internAtom(connection, "TIMESTAMP"),
              internAtom(connection, "MULTIPLE"),   internAtom(connection, "INCR"),
              internAtom(connection, "ATOM_PAIR"),  internAtom(connection, "UTF8_STRING"),
              internAtom(connection, "text/plain;charset=utf-8"), internAtom(connection, "TEXT"),
              internAtom(connection, "_ZEMBROLT_CLOCK")};
    // The server's limit counts 4-byte units and includes the request's header.
    const std::size_t maximum = std::size_t{xcb_get_maximum_request_length(connection)} * 4;
    // A limit of 262140 bytes gives 261116, which leaves 1024 for the rest of the request; a limit
    // of 2048 or less gives 1024.
    increment_ = std::min(kLargestIncrement, maximum > 2048 ? maximum - 1024 : std::size_t{1024});
}

// Blocks until the notice arrives, so the window must already report property changes. Other
// events read meanwhile are dropped. A broken connection ends the loop and gives XCB_CURRENT_TIME,
// which take() treats as failure.
xcb_timestamp_t SelectionOwner::serverTime() {
    // Appending nothing to a property of our own window brings a
    // PropertyNotify that carries the server's time.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, atoms_.clock, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(connection_);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
        Reply<xcb_generic_event_t> owned(event);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == window_) return notify->time;
    }
    return XCB_CURRENT_TIME;
}

bool SelectionOwner::take() {
    takenAt_ = serverTime();
    if (takenAt_ == XCB_CURRENT_TIME) return false;
    xcb_set_selection_owner(connection_, window_, selection_, takenAt_);
    // The server ignores a stale time without raising an error, so success is confirmed by asking
    // who owns the selection now.
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
    return owner && owner->owner == window_;
}

bool SelectionOwner::handle(const xcb_generic_event_t* event) {
    switch (event->response_type & 0x7F) {
    case XCB_SELECTION_REQUEST:
        answer(reinterpret_cast<const xcb_selection_request_event_t*>(event));
        break;
    case XCB_SELECTION_CLEAR: {
        const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event);
        if (clear->selection == selection_ && clear->owner == window_) return false;
        break;
    }
    // Only transfers_ is consulted here, so a large transfer can still finish after the selection
    // is lost, provided events keep coming in. Writing a property raises this event too, but with
    // another state.
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // The reader deletes the property once it has read an increment.
        if (notify->state == XCB_PROPERTY_DELETE && transfers_.count({notify->window, notify->atom}))
            sendNextIncrement(notify->window, notify->atom);
        break;
    }
    default:
        break;
    }
    return true;
}

void SelectionOwner::answer(const xcb_selection_request_event_t* request) {
    // A client may own other selections with the same window.
    if (request->selection != selection_) return;
    // Old clients name no property: the target's name serves as one.
    const xcb_atom_t property = request->property == XCB_ATOM_NONE ? request->target : request->property;
    bool converted = false;
    // A request from before the selection was taken is for the previous owner.
    if (request->time == XCB_CURRENT_TIME || request->time >= takenAt_) {
        converted = request->target == atoms_.multiple ? convertMultiple(request->requestor, property)
                                                       : convert(request->requestor, request->target, property);
    }
    notifyRequestor(connection_, request, converted ? property : xcb_atom_t{XCB_ATOM_NONE});
}

// Writes the answer into `property` and returns true, or returns false with nothing written.
// MULTIPLE is not accepted here, so a pair inside a MULTIPLE request cannot nest another.
bool SelectionOwner::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
    if (target == atoms_.targets) {
        const xcb_atom_t offered[] = {atoms_.targets,    atoms_.timestamp,     atoms_.multiple,
                                      atoms_.utf8String, atoms_.textPlainUtf8, atoms_.text};
        replaceProperty(connection_, requestor, property, XCB_ATOM_ATOM, 32, std::size(offered), offered);
        return true;
    }
    if (target == atoms_.timestamp) {
        replaceProperty(connection_, requestor, property, XCB_ATOM_INTEGER, 32, 1, &takenAt_);
        return true;
    }
    if (target != atoms_.utf8String && target != atoms_.textPlainUtf8 && target != atoms_.text) return false;
    // TEXT lets the owner choose the encoding: UTF-8.
    const xcb_atom_t type = target == atoms_.text ? atoms_.utf8String : target;
    if (text_.size() <= increment_) {
        replaceProperty(connection_, requestor, property, type, 8, text_.size(), text_.data());
        return true;
    }
    // Too large for one request: announce the size, then send increments as
    // the reader deletes the property.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the property is written, so that its deletion cannot be missed.
    xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &events);
    // The protocol takes this size as a lower bound, so capping it for a huge text is allowed.
    const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(text_.size(), UINT32_MAX));
    replaceProperty(connection_, requestor, property, atoms_.incr, 32, 1, &size);
    // The first deletion sends from offset 0; a repeated request for the same window and property
    // starts over.
    transfers_[{requestor, property}] = {type, 0};
    return true;
}

bool SelectionOwner::convertMultiple(xcb_window_t requestor, xcb_atom_t property) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
        nullptr));
    // A property that does not exist has format 0, so it ends here too and the whole request is
    // refused.
    if (!reply || reply->format != 32) return false;
    const auto* pairs = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    std::vector<xcb_atom_t> answered(pairs, pairs + xcb_get_property_value_length(reply.get()) / 4);
    // A last atom without a partner is dropped: five atoms become four.
    answered.resize(answered.size() / 2 * 2);
    // Each pair names a target and the property for it; a target that cannot
    // be converted gets None in place of its property.
    for (std::size_t i = 0; i < answered.size(); i += 2)
        if (!convert(requestor, answered[i], answered[i + 1])) answered[i + 1] = XCB_ATOM_NONE;
    replaceProperty(connection_, requestor, property, atoms_.atomPair, 32, answered.size(), answered.data());
    return true;
}

// The transfer must be in transfers_, which handle() checks first. With increments of 261120
// bytes, a text of 600000 goes out as 261120, 261120, 77760 and finally 0.
void SelectionOwner::sendNextIncrement(xcb_window_t requestor, xcb_atom_t property) {
    auto it = transfers_.find({requestor, property});
    Transfer& transfer = it->second;
    const std::size_t count = std::min(increment_, text_.size() - transfer.offset);
    // An empty increment ends the transfer.
    replaceProperty(connection_, requestor, property, transfer.type, 8, count, text_.data() + transfer.offset);
    transfer.offset += count;
    if (count == 0) {
        transfers_.erase(it);
        // Another transfer to the same window still needs its deletions reported, so events are
        // switched off only after the last one.
        const bool more = std::any_of(transfers_.begin(), transfers_.end(),
                                      [requestor](const auto& t) { return t.first.first == requestor; });
        if (!more) {
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(connection_, requestor, XCB_CW_EVENT_MASK, &none);
        }
    }
    xcb_flush(connection_);
}

} // namespace x11
