// The page's script as the front end in WebAssembly reaches it: the one place
// that calls out of C++ into the page (the object the page hands over as
// Module.page, web/page/window.js). Controls are named as in the control
// table; texts cross as UTF-8 both ways.
#pragma once

#include <string>
#include <string_view>

namespace webui::page {

std::string text(std::string_view box);
void setText(std::string_view box, std::string_view utf8);
bool checked(std::string_view radio);
void check(std::string_view radio);
bool canFocus(std::string_view control);
void focus(std::string_view control);
// Selects the UTF-16 units [from, to) of the box, the caret at `to`.
void select(std::string_view box, std::size_t from, std::size_t to);

// The page's desktop: a new tab (noopener), a notice in the page that goes
// by itself, the clipboard, and a failure shown in place of the window.
void openInNewTab(std::string_view address);
void showNotice(std::string_view title, std::string_view message, int timeoutMs);
void putOnClipboard(std::string_view text);
void showFailure(std::string_view title, std::string_view message);

} // namespace webui::page
