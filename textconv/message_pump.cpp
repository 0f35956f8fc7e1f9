#include "textconv/message_pump.h"

#include <atomic>

namespace textconv {
namespace {

std::atomic<MessagePump> installed{nullptr};

} // namespace

MessagePump installMessagePump(MessagePump pump) { return installed.exchange(pump); }

MessagePump messagePump() { return installed.load(std::memory_order_acquire); }

} // namespace textconv
