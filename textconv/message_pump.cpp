#include "textconv/message_pump.h"

#include <mutex>

namespace textconv {
namespace {

// The pump and its stride change together.
std::mutex mutex;
InstalledPump installed;

} // namespace

MessagePump installMessagePump(MessagePump pump, std::uint64_t stride) {
    const std::lock_guard lock(mutex);
    const MessagePump previous = installed.pump;
    installed = InstalledPump{pump, stride == 0 ? 1 : stride};
    return previous;
}

InstalledPump installedMessagePump() {
    const std::lock_guard lock(mutex);
    return installed;
}

} // namespace textconv
