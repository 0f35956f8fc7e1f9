#include "ui/desktop_services.h"

#include <string>

namespace ui {

textconv::Text noticeBoxText(const textconv::Text& message) {
    std::string box;
    box.reserve(message.size() + 2);
    box += ' ';
    box += message.view();
    box += ' ';
    return textconv::Text(box);
}

} // namespace ui
