// The program's message pump on Qt: lets Qt handle the waiting events when the
// converter hands over control in the middle of a long operation.
#pragma once

#include <chrono>
#include <cstdint>

namespace qtui {

// Handling events costs far more than one step of an operation, and Qt has no
// cheap way to ask whether any are waiting. So events are handled at once on
// an operation's first step (whatever was posted before the call runs during
// it), and after that only when kPumpInterval has passed since the last
// round; the clock is read only on every kStepsPerClockCheck-th step, some
// microseconds of decoding apart, so the reading costs next to nothing.
inline constexpr std::uint64_t kStepsPerClockCheck = 4096;
inline constexpr std::chrono::milliseconds kPumpInterval{5};

// The pump itself, in the shape textconv::MessagePump expects.
void pumpQtEvents(std::uint64_t step);

// Installs pumpQtEvents as the converter's message pump; start-up calls it
// once the application object exists.
void installQtMessagePump();

} // namespace qtui
