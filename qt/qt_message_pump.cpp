#include "qt/qt_message_pump.h"

#include "textconv/message_pump.h"

#include <QCoreApplication>

namespace qtui {

void pumpQtEvents(std::uint64_t step) {
    if (step != 0 && step % kStepsPerClockCheck != 0) return;
    using Clock = std::chrono::steady_clock;
    // Per thread: events are handled for the thread that runs the operation.
    thread_local Clock::time_point lastRoundEnded;
    if (step != 0 && Clock::now() - lastRoundEnded < kPumpInterval) return;
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Timed from the end of the round, so slow handlers still leave the
    // operation a whole interval of work.
    lastRoundEnded = Clock::now();
}

// The pump acts on step 0 and then only on every kStepsPerClockCheck-th step:
// the converter skips the steps in between instead of calling it for nothing.
void installQtMessagePump() { textconv::installMessagePump(&pumpQtEvents, kStepsPerClockCheck); }

} // namespace qtui
