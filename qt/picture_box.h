// A picture box: shows an image at its natural size from the top-left corner,
// transparent pixels white. Multi-frame images loop endlessly, whatever loop
// count they store; a stored delay of 0 counts as 50 ms.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace qtui {

// One frame of a picture, already composed on white, with its delay.
struct PictureFrame {
    QImage image;
    int delayMs;
};

// Reads every frame of the image at `path`; empty if it cannot be read. It
// touches no widget, so start-up runs it on a helper thread.
std::vector<PictureFrame> decodePicture(const QString& path);

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Reads every frame of the image; false if it cannot be read.
    bool load(const QString& path) { return setFrames(decodePicture(path)); }
    // Shows frames decoded elsewhere; false if there are none.
    bool setFrames(std::vector<PictureFrame> frames);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    int frameDelayMs(int frame) const { return frames_.at(static_cast<std::size_t>(frame)).delayMs; }
    bool isAnimating() const { return timer_.isActive(); }
    QSize imageSize() const { return frames_.empty() ? QSize() : frames_.front().image.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    std::vector<PictureFrame> frames_;
    int current_ = 0;
    QTimer timer_;
};

} // namespace qtui
