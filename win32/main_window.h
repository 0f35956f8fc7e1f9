// The main window on Win32: the 19 controls of ui/control_table.h as native
// controls, the control operations the actions use, and the events it
// raises. The keyboard and the focus cycle follow ui/window_keys.h; the
// layout follows the window's DPI (per-monitor aware where Windows can).
#pragma once

#include "ui/control_table.h"
#include "ui/edit_selection.h"
#include "ui/main_window_base.h"
#include "ui/window_keys.h"
#include "win32/dpi_calls.h"
#include "win32/picture_box.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace winui {

// Where the window's pictures come from: the program's resources, or files
// (tests). Gives the bytes of the asset named `file` (a GIF of assets/), empty
// when there is none.
using AssetReader = std::string (*)(HINSTANCE instance, std::string_view file);
std::string resourceAsset(HINSTANCE instance, std::string_view file);
// The resource a picture of assets/ is stored under: its file name in
// capitals, every character but letters and digits an underscore
// ("badge-style1-online.gif" is BADGE_STYLE1_ONLINE_GIF).
std::wstring resourceName(std::string_view file);

// Load, closing and the end of the session follow ui::MainWindowBase; a
// picture that cannot be read fails Load like a control that cannot be made.
class MainWindow : public ui::MainWindowBase, private ui::KeyboardTarget {
public:
    explicit MainWindow(HINSTANCE instance, AssetReader assets = resourceAsset);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The control operations.
    std::string GetText(std::string_view box) const override;
    void SetText(std::string_view box, std::string_view text) override;
    bool IsChecked(std::string_view radio) const override;
    void SetFocus(std::string_view control) override;

    // Keys the window handles before the focused control sees them; true
    // when the message is taken and must not be dispatched.
    bool preTranslate(const MSG& message);

    HWND handle() const { return window_; }
    HWND control(std::string_view name) const;

private:
    struct Control {
        const ui::ControlRow* row;
        HWND handle;
    };

    // The toolkit's steps of Load (ui::MainWindowBase).
    bool exists() const override { return window_ != nullptr; }
    bool minimised() const override { return IsIconic(window_) != 0; }
    void restore() override { ShowWindow(window_, SW_RESTORE); }
    void bringToFront() override { SetForegroundWindow(window_); }
    bool create() override;
    void showActivated() override;
    // The edit boxes' text and selection (ui::MainWindowBase).
    std::u16string boxUnits(std::string_view box) const override;
    void selectUnits(std::string_view box, ui::UnitRange range) override;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool createControls();
    HWND createControl(const ui::ControlRow& row, DWORD style, DWORD exStyle, const wchar_t* className,
                       const std::wstring& text);
    // Makes the code box wrap its lines or scroll sideways (win32/code_box.h),
    // keeping its text when `keepText` is set.
    void wrapCodeBox(bool wraps, bool keepText);
    static LRESULT CALLBACK codeBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR data);
    void applyDpi(UINT dpi);
    const Control* controlOf(HWND handle) const;
    // The handle of the edit box of that name; null for any other name.
    HWND editBox(std::string_view name) const;
    std::wstring wideText(HWND box) const;
    // The keyboard's effects on the controls (ui/window_keys.h).
    bool canFocus(const ui::ControlRow& row) const override;
    void focus(const ui::ControlRow& row, int step) override;
    void check(const ui::ControlRow& radio) override;
    void requestClose() override;
    void focusFirstOrRemembered();

    HINSTANCE instance_;
    AssetReader assets_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    DpiCalls dpiCalls_;
    UINT dpi_ = 96;
    HWND remembered_ = nullptr; // the control that had the focus when the window was deactivated
    bool codeBoxWraps_ = true;
    bool replacing_ = false; // the code box is being replaced: its focus changes raise no events
    std::vector<Control> controls_; // in the table's order
    struct Badge {
        std::unique_ptr<Picture> plain;
        std::unique_ptr<Picture> large; // drawn at twice the size, read when a screen needs it
    };
    std::vector<Badge> badges_; // in the table's order, kept while their boxes show them
};

} // namespace winui
