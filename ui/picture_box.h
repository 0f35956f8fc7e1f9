// A picture box: shows an image at its natural size from the top-left corner,
// transparent pixels white. Multi-frame images loop endlessly, whatever loop
// count they store; a stored delay of 0 counts as 50 ms.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace ui {

class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Reads every frame of the image; false if it cannot be read.
    bool load(const QString& path);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return current_; }
    int frameDelayMs(int frame) const { return frames_.at(static_cast<std::size_t>(frame)).delayMs; }
    bool isAnimating() const { return timer_.isActive(); }
    QSize imageSize() const { return frames_.empty() ? QSize() : frames_.front().image.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    struct Frame {
        QImage image; // already composed on white
        int delayMs;
    };
    std::vector<Frame> frames_;
    int current_ = 0;
    QTimer timer_;
};

} // namespace ui
