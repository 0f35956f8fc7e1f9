// Texts the user reads from the window and the command line alike, in UTF-8.
#pragma once

#include <string_view>

namespace core {

// The hover text a web snippet carries unless the user types another; the
// window's hover box starts with it.
inline constexpr std::string_view kDefaultHoverText = "点击这里给我发消息";
// Said when a snippet is asked for without an account.
inline constexpr std::string_view kEmptyAccountMessage = "请输入旺旺号码";
// Said when 聊 is clicked with an account whose chat address is longer than
// the desktop can open.
inline constexpr std::string_view kAccountTooLongForChatMessage = "旺旺号码太长，无法打开聊天窗口";

} // namespace core
