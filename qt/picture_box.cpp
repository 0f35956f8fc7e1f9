#include "qt/picture_box.h"

#include "qt/text_bridge.h"
#include "ui/control_table.h"
#include "ui/gif_delays.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace qtui {
namespace {
constexpr int kZeroDelayMs = 50;
}

std::vector<PictureFrame> decodePicture(const QString& path, double ratio) {
    std::vector<PictureFrame> frames;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return frames;
    const QByteArray data = file.readAll();
    const auto stored = ui::gifFrameDelays(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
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

std::vector<PictureFrame> decodeBadge(const QString& assets, std::string_view name, double scale) {
    // The toolkit draws a picture of ratio r at 1/r of its size in the
    // window's pixels, which the screen shows at `scale` device pixels each:
    // the rule's factor is scale / r.
    if (ui::badgeDrawing(scale).large) {
        const ui::BadgeDrawing large = ui::badgeDrawing(scale, true);
        const QString path = assets + qs(ui::picturePathFor(name, scale));
        std::vector<PictureFrame> frames = decodePicture(path, scale / large.factor);
        if (!frames.empty()) return frames;
    }
    const ui::BadgeDrawing plain = ui::badgeDrawing(scale, false);
    return decodePicture(assets + qs(name), scale / plain.factor);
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

