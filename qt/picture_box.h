// A picture box: shows an image at its natural size from the top-left corner,
// transparent pixels white. Multi-frame images loop endlessly, whatever loop
// count they store; a stored delay of 0 counts as 50 ms.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <string_view>
#include <vector>

namespace qtui {

// One frame of a picture, already composed on white, with its delay.
struct PictureFrame {
    QImage image;
    int delayMs;
};

// Reads every frame of the image at `path`, to be drawn at `ratio` picture
// pixels to a pixel of the window; empty if it cannot be read. It touches no
// widget, so start-up runs it on a helper thread.
std::vector<PictureFrame> decodePicture(const QString& path, double ratio = 1.0);

// The frames of the badge `name` (a file under `assets`) on a screen of
// `scale` device pixels to a pixel of the window, by the rule every front end
// shares (ui::badgeDrawing): the picture drawn at twice the size where the
// rule asks for it and it can be read, else the plain one; empty when neither
// can be read.
std::vector<PictureFrame> decodeBadge(const QString& assets, std::string_view name, double scale);

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Reads every frame of the image; false if it cannot be read.
    bool load(const QString& path, double ratio = 1.0) { return setFrames(decodePicture(path, ratio)); }
    // Shows frames decoded elsewhere; false if there are none.
    bool setFrames(std::vector<PictureFrame> frames);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    int frameDelayMs(int frame) const { return frames_.at(static_cast<std::size_t>(frame)).delayMs; }
    bool isAnimating() const { return timer_.isActive(); }
    // In logical pixels: a picture drawn at twice the size counts half.
    QSize imageSize() const {
        return frames_.empty() ? QSize() : frames_.front().image.deviceIndependentSize().toSize();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    std::vector<PictureFrame> frames_;
    int current_ = 0;
    QTimer timer_;
};

} // namespace qtui
