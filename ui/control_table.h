// The 19 controls of the main window, in stacking order (row 1 on top).
//
// Positions are in pixels from the top-left corner of the client area. Focus
// is the control's place in the focus cycle (0: never takes the focus). The
// accessible name is what a screen reader says for the control, in the
// window's language: a box by the caption beside it, the code box by what it
// holds, a badge by its style and state, anything with a caption by that
// caption. Every front end names its controls from here.
#pragma once

#include "core/program_texts.h"

#include <array>
#include <string>
#include <string_view>

namespace ui {

enum class ControlKind { Button, EditBox, Label, PicBox, RadioBox };

struct ControlRow {
    std::string_view name;
    ControlKind kind;
    std::string_view role; // what the control is for, in the developers' words
    int left, top, width, height;
    std::string_view text; // initial text, or the picture's file in assets/ for a PicBox
    int focus;
    std::string_view accessibleName;
};

// The window's title, which also names it for screen readers.
inline constexpr std::string_view kWindowTitle = "Zembrolt";

namespace names {
inline constexpr std::string_view kChatButton = "按钮1";
inline constexpr std::string_view kCopyButton = "按钮复制代码";
inline constexpr std::string_view kForumButton = "按钮生成论坛代码";
inline constexpr std::string_view kWebButton = "按钮生成网页代码";
inline constexpr std::string_view kCodeBox = "编辑框代码";
inline constexpr std::string_view kHoverBox = "编辑框提示";
inline constexpr std::string_view kAccountBox = "编辑框旺旺";
inline constexpr std::string_view kStyle1Radio = "单选框1";
inline constexpr std::string_view kStyle2Radio = "单选框2";
} // namespace names

// The radio button checked when the window opens.
inline constexpr std::string_view kInitiallyChecked = names::kStyle1Radio;

// Initial texts that double as input hints: focusing a box that still shows
// its hint clears it.
inline constexpr std::string_view kAccountHint = "我们";
inline constexpr std::string_view kHoverHint = core::kDefaultHoverText;

inline constexpr std::array<ControlRow, 19> kControls{{
    {names::kChatButton, ControlKind::Button, "chat button", 162, 70, 22, 20, "聊", 9, "聊"},
    {names::kCopyButton, ControlKind::Button, "copy code", 275, 215, 88, 27, "复制代码", 8, "复制代码"},
    {names::kForumButton, ControlKind::Button, "make forum code", 111, 213, 88, 27, "生成论坛代码", 7, "生成论坛代码"},
    {names::kWebButton, ControlKind::Button, "make web code", 9, 213, 88, 27, "生成网页代码", 6, "生成网页代码"},
    {names::kCodeBox, ControlKind::EditBox, "generated code", 7, 96, 353, 112, "", 5, "代码"},
    {names::kHoverBox, ControlKind::EditBox, "hover text", 248, 68, 112, 20, kHoverHint, 4, "图片提示"},
    {"标签6", ControlKind::Label, "caption of the hover text box", 190, 71, 58, 16, "图片提示：", 0, "图片提示："},
    {names::kAccountBox, ControlKind::EditBox, "Taobao Wangwang account", 63, 70, 96, 20, kAccountHint, 3, "淘宝旺旺"},
    {"标签5", ControlKind::Label, "caption of the account box", 7, 72, 58, 16, "淘宝旺旺：", 0, "淘宝旺旺："},
    {"图片框4", ControlKind::PicBox, "style 2 offline badge", 272, 33, 18, 18, "badge-style2-offline.gif", 0, "风格二 离线"},
    {"图片框3", ControlKind::PicBox, "style 2 online badge", 128, 32, 18, 18, "badge-style2-online.gif", 0, "风格二 在线"},
    {"标签4", ControlKind::Label, "offline caption, style 2", 224, 34, 48, 16, "离线：", 0, "离线："},
    {"标签3", ControlKind::Label, "online caption, style 2", 88, 36, 48, 16, "在线：", 0, "在线："},
    {"图片框2", ControlKind::PicBox, "style 1 offline badge", 272, 8, 63, 19, "badge-style1-offline.gif", 0, "风格一 离线"},
    {"标签2", ControlKind::Label, "offline caption, style 1", 224, 11, 48, 16, "离线：", 0, "离线："},
    {"图片框1", ControlKind::PicBox, "style 1 online badge", 128, 9, 63, 19, "badge-style1-online.gif", 0, "风格一 在线"},
    {"标签1", ControlKind::Label, "online caption, style 1", 88, 13, 48, 16, "在线：", 0, "在线："},
    {names::kStyle2Radio, ControlKind::RadioBox, "badge style 2", 7, 33, 72, 24, "风格二", 2, "风格二"},
    {names::kStyle1Radio, ControlKind::RadioBox, "badge style 1", 6, 9, 72, 24, "风格一", 1, "风格一"},
}};

// How a badge is drawn on a screen that shows `scale` device pixels for each
// pixel of this table, the same in every front end: above 1, the picture
// drawn at twice the size ("badge@2x.gif" beside "badge.gif") at scale / 2
// of its own size, which at 125 % or 150 % shrinks a sharp picture rather
// than blowing up a small one; at 1 and below, the plain picture at scale.
// A factor that is no whole number is drawn with a smooth filter, never by
// repeating pixels.
struct BadgeDrawing {
    bool large;    // the picture drawn at twice the size
    double factor; // its size on the screen, in device pixels per pixel of the picture
};
constexpr BadgeDrawing badgeDrawing(double scale) {
    return scale > 1.0 ? BadgeDrawing{true, scale / 2} : BadgeDrawing{false, scale};
}

// What a badge shows once the front end has tried to read the picture the
// rule picked: without its large picture (`largeRead` false), the plain one
// at the whole scale.
constexpr BadgeDrawing badgeDrawing(double scale, bool largeRead) {
    const BadgeDrawing wanted = badgeDrawing(scale);
    return wanted.large && !largeRead ? BadgeDrawing{false, scale} : wanted;
}

// The picture badgeDrawing picks for `path` on a screen of `scale`.
inline std::string picturePathFor(std::string_view path, double scale) {
    std::string chosen(path);
    const auto dot = chosen.rfind('.');
    if (badgeDrawing(scale).large && dot != std::string::npos) chosen.insert(dot, "@2x");
    return chosen;
}

// Client area that holds every control whole: the copy button ends at 363.
inline constexpr int kClientWidth = 363;
inline constexpr int kClientHeight = 242;
// The outer size the window is centred by.
inline constexpr int kOuterWidth = 368;
inline constexpr int kOuterHeight = 269;

// The window's top-left corner on a screen: centred by its outer size (the
// size above, or that size scaled for the screen), with integer division.
struct Origin {
    int x, y;
};
constexpr Origin centredOrigin(int screenLeft, int screenTop, int screenWidth, int screenHeight,
                               int outerWidth = kOuterWidth, int outerHeight = kOuterHeight) {
    return {screenLeft + (screenWidth - outerWidth) / 2, screenTop + (screenHeight - outerHeight) / 2};
}

} // namespace ui
