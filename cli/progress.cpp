/*
 * Turns line counts into a one-line report on standard error: the constructor starts the clock,
 * update() decides whether a report is due and rewrites the line, and the destructor wipes it only
 * if one was ever written.
 */
#include "cli/progress.h"

#include "cli/output_sink.h"

#include <string>

namespace cli {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kQuietFor = std::chrono::seconds(1);
constexpr auto kEvery = std::chrono::milliseconds(250);

// Back to the start of the line, and the line cleared.
constexpr std::string_view kClear = "\r\033[K";

std::string text(std::size_t done, std::size_t total, const char* doing, double perSecond) {
    std::string s = "zembrolt-cli: " + std::string(doing) + ' ' + std::to_string(done);
    if (total > 0) s += " of " + std::to_string(total);
    s += " lines, " + std::to_string(static_cast<unsigned long long>(perSecond)) + " a second";
    return s;
}

} // namespace

Progress::Progress(bool shown) : shown_(shown), start_(Clock::now()) {}

Progress::~Progress() {
    if (showing_) writeStandardError(kClear);
}

void Progress::update(std::size_t done, std::size_t total, const char* doing) {
    const Clock::time_point now = Clock::now();
    // Past this test at least a second has gone by, so the division for the rate never meets zero.
    // lastShown_ counts only once showing_ is set.
    if (now - start_ < kQuietFor || (showing_ && now - lastShown_ < kEvery)) return;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    writeStandardError(std::string(kClear) + text(done, total, doing, done / seconds));
    showing_ = true;
    lastShown_ = now;
}

} // namespace cli
