// The Qt message pump inside Base64Decode: events waiting when a decode
// starts are handled during it, later ones at the next round.
#include "qt/qt_message_pump.h"
#include "textconv/message_pump.h"
#include "textconv/text_converter.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace {

using textconv::Text;
using textconv::TextConverter;

Text groups(std::size_t count) {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += "TWFu";
    return Text(s);
}

// Passes every step on to the Qt pump and remembers which step is running,
// so a handler can tell when it ran.
class QtPumpDuringDecode : public testing::Test {
protected:
    static inline std::uint64_t currentStep = 0;
    static inline void (*onStep)(std::uint64_t) = nullptr;

    static void pump(std::uint64_t step) {
        currentStep = step;
        if (onStep) onStep(step);
        qtui::pumpQtEvents(step);
    }

    void SetUp() override {
        onStep = nullptr;
        previous_ = textconv::installMessagePump(&pump);
    }
    void TearDown() override {
        textconv::installMessagePump(previous_);
        QCoreApplication::processEvents(); // nothing of one test leaks into the next
    }

private:
    textconv::MessagePump previous_ = nullptr;
};

TEST_F(QtPumpDuringDecode, EventsPostedBeforeEveryCallAreHandledAfterItsFirstGroup) {
    TextConverter conv;
    // Two decodes in a row: the second starts well within the interval of
    // the first one's round, and still handles its events at once.
    for (int call = 0; call < 2; ++call) {
        std::optional<std::uint64_t> queuedAt, timerAt;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { queuedAt = currentStep; },
                                  Qt::QueuedConnection);
        QTimer::singleShot(0, [&] { timerAt = currentStep; });
        Text text = groups(3);
        conv.Base64Decode(text);
        EXPECT_EQ(queuedAt, 0u) << "call " << call;
        EXPECT_EQ(timerAt, 0u) << "call " << call;
        QCoreApplication::processEvents(); // handlers left over must not outlive their targets
    }
}

TEST_F(QtPumpDuringDecode, LaterEventsWaitForTheIntervalAndTheNextClockCheck) {
    static std::optional<std::uint64_t> handledAt;
    handledAt.reset();
    onStep = [](std::uint64_t step) {
        if (step == 1)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { handledAt = currentStep; },
                                      Qt::QueuedConnection);
        // A slow stretch of decoding, longer than the interval.
        if (step == 2) std::this_thread::sleep_for(qtui::kPumpInterval + std::chrono::milliseconds(2));
    };
    TextConverter conv;
    Text text = groups(4 * qtui::kStepsPerClockCheck);
    conv.Base64Decode(text);
    EXPECT_EQ(handledAt, qtui::kStepsPerClockCheck);
}

TEST(QtPumpInstalled, DecodeRunsAWaitingHandlerBeforeItReturns) {
    const auto previous = textconv::installMessagePump(nullptr);
    qtui::installQtMessagePump();
    bool handled = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { handled = true; }, Qt::QueuedConnection);
    TextConverter conv;
    Text text("TQ==");
    EXPECT_EQ(conv.Base64Decode(text), textconv::Bytes({0x4D}));
    EXPECT_TRUE(handled);
    QCoreApplication::processEvents();
    EXPECT_EQ(textconv::installMessagePump(previous), &qtui::pumpQtEvents);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
