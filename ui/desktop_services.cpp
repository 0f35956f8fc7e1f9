/*
 * Pads notice text; an empty message still yields two spaces.
 */
#include "ui/desktop_services.h"

namespace ui {

std::string noticeBoxText(std::string_view message) {
    std::string box;
    box.reserve(message.size() + 2);
    box += ' ';
    box += message;
    box += ' ';
    return box;
}

} // namespace ui
