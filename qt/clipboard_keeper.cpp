// zembrolt-clipboard-keeper: keeps a copied text pasteable after the program
// that copied it has ended, on X11 desktops without a clipboard manager.
//
// The program starts it detached as it ends, with the text (UTF-8) on
// standard input and a pipe on standard output. The keeper reads the text,
// takes the clipboard and writes "k" (kept); where a clipboard manager runs it
// writes "m" and leaves the text to the manager, which the toolkit hands it to.
// It then serves the text until another program takes the clipboard, and
// ends. It writes no file and serves no other selection.
#include "qt/x_selection_owner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kName = "zembrolt-clipboard-keeper";
constexpr std::size_t kLargestText = std::size_t{512} << 20;

bool readAll(int fd, std::string& out) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > kLargestText) return false;
    }
}

void tell(char answer) {
    while (write(STDOUT_FILENO, &answer, 1) < 0 && errno == EINTR) {
    }
    // The program waits for nothing more; nothing else goes to its pipe.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}

xcb_window_t ownerOf(xcb_connection_t* c, xcb_atom_t selection) {
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

int main() {
    std::string text;
    if (!readAll(STDIN_FILENO, text)) return 1;

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) return 1;
    using x11::internAtom;
    if (ownerOf(c, internAtom(c, "CLIPBOARD_MANAGER")) != XCB_WINDOW_NONE) {
        tell('m');
        xcb_disconnect(c);
        return 0;
    }

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return 1;
    // An unmapped window of its own, named so that one can find the keeper.
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(kName.size()), kName.data());
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, internAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                        &pid);

    x11::SelectionOwner owner(c, window, internAtom(c, "CLIPBOARD"), std::move(text));
    if (!owner.take()) return 1;
    tell('k');

    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const bool keep = owner.handle(event);
        std::free(event);
        if (!keep) break;
    }
    xcb_disconnect(c);
    return 0;
}
