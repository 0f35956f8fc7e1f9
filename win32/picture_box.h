// A picture box on Win32: shows a GIF from the top-left corner at the size
// the window's scale asks for (ui::badgeDrawing), transparent pixels white. Multi-frame images loop endlessly, whatever loop count they
// store; a stored delay of 0 counts as 50 ms. GDI+ decodes the frames.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

namespace winui {

// One frame composed on white, with its delay.
struct PictureFrame {
    HBITMAP bitmap = nullptr;
    int delayMs = 0;
};

class Picture {
public:
    // Decodes every frame of the GIF in `data`; an empty picture when it
    // cannot be read. Needs GDI+ started.
    explicit Picture(std::string_view data);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool empty() const { return frames_.empty(); }
    const std::vector<PictureFrame>& frames() const { return frames_; }
    SIZE size() const { return size_; }

private:
    std::vector<PictureFrame> frames_;
    SIZE size_{};
};

// The window class of the picture boxes; registered once per process.
const wchar_t* pictureBoxClass(HINSTANCE instance);

// Hands `picture` to the box, which shows it scaled by `factor` and starts
// animating at its first paint. The box does not own it.
void showPicture(HWND box, const Picture* picture, double factor);

// For tests and screenshots: the frame the box shows now.
int currentFrame(HWND box);

} // namespace winui
