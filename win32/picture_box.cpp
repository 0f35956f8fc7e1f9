/*
 * Decodes a GIF through GDI+ into one opaque bitmap per frame and shows it in a window class of
 * its own. A Picture does its decoding in the constructor, so painting only copies or scales
 * finished bitmaps. showPicture stores a pointer and a factor in the box's state and invalidates
 * the box; the next WM_PAINT draws the current frame and, when there are several, starts the timer
 * whose messages advance the frame and invalidate again. The Picture must outlive its use by the
 * box.
 */
#include "win32/picture_box.h"

#include "ui/gif_delays.h"

#include <gdiplus.h>
#include <shlwapi.h>

#include <cmath>

namespace winui {
namespace {

// Also the delay of a frame that has no stored one.
constexpr int kZeroDelayMs = 50;
constexpr UINT_PTR kAnimationTimer = 1;

// One per box, allocated in WM_NCCREATE and deleted in WM_NCDESTROY.
struct BoxState {
    const Picture* picture = nullptr;
    double factor = 1;
    std::size_t current = 0;
    bool animating = false;
};

// Null until WM_NCCREATE has stored the state and again after WM_NCDESTROY, so callers test it.
BoxState* stateOf(HWND box) { return reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA)); }

void paint(HWND box, BoxState& state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(box, &ps);
    RECT client;
    GetClientRect(box, &client);
    // The box's background is the window's; only the picture is drawn over it.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (state.picture && !state.picture->empty()) {
        const PictureFrame& frame = state.picture->frames()[state.current];
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, frame.bitmap);
        const SIZE size = state.picture->size();
        // Rounded to whole pixels: a side of 33 at factor 1.5 is 49.5 and becomes 50.
        const int width = static_cast<int>(std::lround(size.cx * state.factor));
        const int height = static_cast<int>(std::lround(size.cy * state.factor));
        if (state.factor == std::floor(state.factor)) {
            // A whole multiple: each pixel becomes a block, edges stay sharp.
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, 0, 0, width, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
        } else {
            // Any other size, smoothly.
            Gdiplus::Bitmap bitmap(frame.bitmap, nullptr);
            Gdiplus::Graphics graphics(dc);
            graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
            graphics.DrawImage(&bitmap, Gdiplus::Rect(0, 0, width, height), 0, 0, size.cx, size.cy,
                               Gdiplus::UnitPixel);
        }
        // Deselects the frame's bitmap, which the Picture owns and could not delete while a DC
        // holds it.
        SelectObject(source, old);
        DeleteDC(source);
        // The animation starts with the first paint and runs on timer
        // messages, so it never makes the interface wait.
        if (state.picture->frames().size() > 1 && !state.animating) {
            // Without this flag a repaint for any other reason would restart the running delay.
            state.animating = true;
            SetTimer(box, kAnimationTimer, static_cast<UINT>(frame.delayMs), nullptr);
        }
    }
    EndPaint(box, &ps);
}

LRESULT CALLBACK boxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    BoxState* state = stateOf(box);
    switch (message) {
    case WM_NCCREATE:
        // The message still goes on to DefWindowProcW, whose result lets the creation continue.
        SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new BoxState));
        break;
    case WM_NCDESTROY:
        KillTimer(box, kAnimationTimer);
        delete state;
        SetWindowLongPtrW(box, GWLP_USERDATA, 0);
        break;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_PAINT:
        if (state) {
            paint(box, *state);
            return 0;
        }
        break;
    case WM_TIMER:
        if (state && wParam == kAnimationTimer && state->picture) {
            const auto& frames = state->picture->frames();
            // Wraps to the first frame: of 3 frames, 2 is followed by (2 + 1) % 3 = 0.
            state->current = (state->current + 1) % frames.size();
            // Setting the same timer id replaces the running timer, so each frame gets its own
            // delay.
            SetTimer(box, kAnimationTimer, static_cast<UINT>(frames[state->current].delayMs), nullptr);
            InvalidateRect(box, nullptr, FALSE);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(box, message, wParam, lParam);
}

} // namespace

Picture::Picture(std::string_view data) {
    IStream* stream = SHCreateMemStream(reinterpret_cast<const BYTE*>(data.data()), static_cast<UINT>(data.size()));
    if (!stream) return;
    {
        // The inner scope destroys the GDI+ bitmap before the stream it reads from is released.
        Gdiplus::Bitmap gif(stream);
        const UINT width = gif.GetWidth(), height = gif.GetHeight();
        if (gif.GetLastStatus() == Gdiplus::Ok && width > 0 && height > 0) {
            size_ = {static_cast<LONG>(width), static_cast<LONG>(height)};
            GUID dimension = Gdiplus::FrameDimensionTime;
            UINT count = gif.GetFrameCount(&dimension);
            if (count == 0) count = 1;
            const auto stored = ui::gifFrameDelays(data);
            for (UINT i = 0; i < count; ++i) {
                // A single image needs no selecting; a frame that fails ends the loop and the
                // earlier ones are kept.
                if (count > 1 && gif.SelectActiveFrame(&dimension, i) != Gdiplus::Ok) break;
                // GDI+ composes the frame with the ones before it by their
                // disposal methods; what stays transparent is drawn on white.
                Gdiplus::Bitmap canvas(static_cast<INT>(width), static_cast<INT>(height), PixelFormat32bppRGB);
                {
                    Gdiplus::Graphics g(&canvas);
                    g.Clear(Gdiplus::Color(255, 255, 255, 255));
                    g.DrawImage(&gif, 0, 0, static_cast<INT>(width), static_cast<INT>(height));
                }
                HBITMAP bitmap = nullptr;
                if (canvas.GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &bitmap) != Gdiplus::Ok) break;
                // GIF delays are hundredths of a second: a stored 12 becomes 120 ms.
                const int delay = stored && i < stored->size() ? (*stored)[i] * 10 : 0;
                frames_.push_back({bitmap, delay > 0 ? delay : kZeroDelayMs});
            }
        }
    }
    stream->Release();
}

Picture::~Picture() {
    for (const PictureFrame& frame : frames_) DeleteObject(frame.bitmap);
}

const wchar_t* pictureBoxClass(HINSTANCE instance) {
    // The static's initialiser runs once, so the class is registered with the first caller's
    // instance.
    static const wchar_t* const name = [instance] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = boxProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = L"ZembroltPictureBox";
        RegisterClassExW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

void showPicture(HWND box, const Picture* picture, double factor) {
    if (BoxState* state = stateOf(box)) {
        state->picture = picture;
        // A factor of zero or less falls back to the picture's own size.
        state->factor = factor > 0 ? factor : 1;
        InvalidateRect(box, nullptr, FALSE);
    }
}

int currentFrame(HWND box) {
    const BoxState* state = stateOf(box);
    // -1 means the window has no box state.
    return state ? static_cast<int>(state->current) : -1;
}

} // namespace winui
