// Picture boxes: stored frame delays, the 50 ms rule for a stored 0, and
// endless looping whatever the image stores.
#include "test_support.h"
#include "ui/gif_delays.h"
#include "qt/picture_box.h"
#include "ui/control_table.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::fromHex;

// A 1x1 GIF with two frames whose stored delays are `first` and `second`,
// without a loop extension (so a plain player would stop after one pass).
std::string twoFrameGif(int first, int second) {
    auto frame = [](int delay) {
        return fromHex("21 F9 04 00") + std::string{static_cast<char>(delay & 0xFF), static_cast<char>(delay >> 8)} +
               fromHex("00 00  2C 00 00 00 00 01 00 01 00 00  02 02 44 01 00");
    };
    return "GIF89a" + fromHex("01 00 01 00 80 00 00  00 00 00 FF FF FF") + frame(first) + frame(second) + "\x3B";
}

QString writeTemp(QTemporaryFile& file, const std::string& bytes) {
    EXPECT_TRUE(file.open());
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    return file.fileName();
}

std::string readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

TEST(GifFrameDelays, ReadsTheStoredValues) {
    EXPECT_EQ(ui::gifFrameDelays(readAll(":/assets/badge-style1-online.gif")), (std::vector<int>{100, 20, 20, 20}));
    EXPECT_EQ(ui::gifFrameDelays(readAll(":/assets/badge-style2-online.gif")), (std::vector<int>{100, 20, 20, 20}));
    EXPECT_EQ(ui::gifFrameDelays(readAll(":/assets/badge-style2-offline.gif")), (std::vector<int>{0}));
    EXPECT_EQ(ui::gifFrameDelays(twoFrameGif(0, 300)), (std::vector<int>{0, 300}));
}

TEST(GifFrameDelays, RejectsWhatIsNoGifAndKeepsWhatACutFileHolds) {
    EXPECT_EQ(ui::gifFrameDelays("not a picture"), std::nullopt);
    EXPECT_EQ(ui::gifFrameDelays(""), std::nullopt);
    EXPECT_EQ(ui::gifFrameDelays("GIF89a"), std::nullopt);
    const std::string gif = twoFrameGif(7, 9);
    EXPECT_EQ(ui::gifFrameDelays(gif.substr(0, gif.size() - 8)), (std::vector<int>{7}));
}

TEST(PictureBox, AStoredZeroDelayCountsAsFiftyMilliseconds) {
    QTemporaryFile file;
    qtui::PictureBox box;
    ASSERT_TRUE(box.load(writeTemp(file, twoFrameGif(0, 3))));
    ASSERT_EQ(box.frameCount(), 2);
    EXPECT_EQ(box.frameDelayMs(0), 50);
    EXPECT_EQ(box.frameDelayMs(1), 30);
}

TEST(PictureBox, LoopsEndlesslyWithoutAStoredLoopCount) {
    QTemporaryFile file;
    qtui::PictureBox box;
    ASSERT_TRUE(box.load(writeTemp(file, twoFrameGif(1, 1))));
    EXPECT_FALSE(box.isAnimating()) << "starts with the first paint";
    box.resize(1, 1);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Ten passes through both frames at 10 ms each; a busy machine only makes
    // them slower.
    int changes = 0;
    int seen = box.currentFrame();
    const bool looped = QTest::qWaitFor(
        [&] {
            if (box.currentFrame() != seen) ++changes, seen = box.currentFrame();
            return changes >= 20;
        },
        10000);
    EXPECT_TRUE(looped) << changes << " frame changes";
    EXPECT_TRUE(box.isAnimating());
}

TEST(PictureBox, BadgeDelaysComeFromTheImages) {
    qtui::PictureBox box;
    ASSERT_TRUE(box.load(":/assets/badge-style1-online.gif"));
    ASSERT_EQ(box.frameCount(), 4);
    EXPECT_EQ(box.frameDelayMs(0), 1000);
    EXPECT_EQ(box.frameDelayMs(3), 200);
    EXPECT_EQ(box.imageSize(), QSize(63, 19));
}

// Above a device pixel ratio of 1 the window takes the pictures drawn at
// twice the size, the rule both front ends share; they show at the size of
// the plain ones, four pixels to one at 200 %.
TEST(PictureBox, LargePicturesForHighDensityScreensShowAtTheBoxSize) {
    struct Case {
        double ratio;
        const char* expected;
        double factor;
    };
    for (const Case c : {Case{1.0, ":/assets/badge-style2-online.gif", 1.0},
                         Case{0.75, ":/assets/badge-style2-online.gif", 0.75},
                         Case{1.25, ":/assets/badge-style2-online@2x.gif", 0.625},
                         Case{1.5, ":/assets/badge-style2-online@2x.gif", 0.75},
                         Case{2.0, ":/assets/badge-style2-online@2x.gif", 1.0},
                         Case{3.0, ":/assets/badge-style2-online@2x.gif", 1.5}}) {
        EXPECT_EQ(ui::picturePathFor(":/assets/badge-style2-online.gif", c.ratio), c.expected) << c.ratio;
        EXPECT_EQ(ui::badgeDrawing(c.ratio).factor, c.factor) << c.ratio;
    }

    qtui::PictureBox box;
    ASSERT_TRUE(box.setFrames(qtui::decodeBadge(":/assets/", "badge-style1-online.gif", 2.0)));
    ASSERT_EQ(box.frameCount(), 4);
    EXPECT_EQ(box.frameDelayMs(0), 1000);
    EXPECT_EQ(box.imageSize(), QSize(63, 19));
    box.resize(63, 19);
    QPixmap shown(126, 38);
    shown.setDevicePixelRatio(2);
    box.render(&shown);
    QImage large(":/assets/badge-style1-online@2x.gif");
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_RGB32).pixel(30, 20),
              large.convertToFormat(QImage::Format_RGB32).pixel(30, 20))
        << "drawn pixel for pixel, not scaled";
}

// Without its large picture a badge shows the plain one at the whole scale,
// as on Win32; without either it shows nothing, which fails the window.
TEST(PictureBox, MissingLargePictureFallsBackToThePlainOne) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString assets = folder.path() + "/";
    ASSERT_TRUE(QFile::copy(":/assets/badge-style1-online.gif", assets + "plain-only.gif"));
    EXPECT_TRUE(qtui::decodeBadge(assets, "absent.gif", 1.0).empty());
    EXPECT_TRUE(qtui::decodeBadge(assets, "absent.gif", 2.0).empty());
    for (double scale : {1.0, 1.5, 2.0}) {
        EXPECT_EQ(ui::badgeDrawing(scale, false).factor, scale);
        const auto frames = qtui::decodeBadge(assets, "plain-only.gif", scale);
        ASSERT_EQ(frames.size(), 4u) << scale;
        EXPECT_EQ(frames.front().image.size(), QSize(63, 19)) << scale;
        EXPECT_EQ(frames.front().image.deviceIndependentSize().toSize(), QSize(63, 19)) << scale;
    }
    // With both, the large one above a scale of 1.
    ASSERT_TRUE(QFile::copy(":/assets/badge-style1-online@2x.gif", assets + "plain-only@2x.gif"));
    EXPECT_EQ(qtui::decodeBadge(assets, "plain-only.gif", 1.0).front().image.size(), QSize(63, 19));
    const auto large = qtui::decodeBadge(assets, "plain-only.gif", 1.5);
    EXPECT_EQ(large.front().image.size(), QSize(126, 38));
    EXPECT_EQ(large.front().image.deviceIndependentSize().toSize(), QSize(63, 19));
}

} // namespace
