#include "qt/picture_box.h"

#include "ui/gif_delays.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace qtui {
namespace {
constexpr int kZeroDelayMs = 50;
}

std::vector<PictureFrame> decodePicture(const QString& path) {
    std::vector<PictureFrame> frames;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return frames;
    const QByteArray data = file.readAll();
    const auto stored = ui::gifFrameDelays(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    // A picture drawn at twice the size shows at the size of the plain one.
    const qreal ratio = path.contains(QLatin1String("@2x.")) ? 2.0 : 1.0;
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // The reader composes each frame with the previous ones by their disposal
    // methods; what stays transparent is drawn on white below.
    while (reader.canRead()) {
        const QImage frame = reader.read();
        if (frame.isNull()) break;
        QImage composed(frame.size(), QImage::Format_RGB32);
        composed.fill(Qt::white);
        QPainter(&composed).drawImage(0, 0, frame);
        composed.setDevicePixelRatio(ratio);
        const std::size_t index = frames.size();
        const int delay = stored && index < stored->size() ? (*stored)[index] * 10 : reader.nextImageDelay();
        frames.push_back({composed, delay > 0 ? delay : kZeroDelayMs});
    }
    return frames;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

PictureBox::~PictureBox() { timer_.stop(); }

bool PictureBox::setFrames(std::vector<PictureFrame> frames) {
    frames_ = std::move(frames);
    current_ = 0;
    update();
    return !frames_.empty();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (frames_.empty()) return;
    // A picture drawn at twice the size fills the box's logical size, which
    // at 125 % or 150 % is no whole multiple of it: smoothly, never blocky
    // (ui::badgeDrawing).
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, frames_[static_cast<std::size_t>(current_)].image);
    // The animation starts with the first paint and runs on timer events, so
    // it never makes the interface wait.
    if (frames_.size() > 1 && !timer_.isActive()) timer_.start(frames_[static_cast<std::size_t>(current_)].delayMs);
}

void PictureBox::advance() {
    current_ = (current_ + 1) % static_cast<int>(frames_.size());
    timer_.start(frames_[static_cast<std::size_t>(current_)].delayMs);
    update();
}

} // namespace qtui

