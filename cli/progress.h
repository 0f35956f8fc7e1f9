// The progress line of a long batch: on a terminal only, once the batch has
// run for a second, how many lines are done and how fast. It stands on
// standard error, rewritten in place, and is cleared when the batch ends;
// standard output never sees it.
#pragma once

#include <chrono>
#include <cstddef>

namespace cli {

class Progress {
public:
    // `shown`: whether standard error is a terminal.
    explicit Progress(bool shown);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Called for each line; reads the clock only every few thousand calls.
    // `total` is 0 while it is not known yet.
    void line(std::size_t done, std::size_t total, const char* doing) {
        if (shown_ && ++calls_ % 4096 == 0) update(done, total, doing);
    }

private:
    void update(std::size_t done, std::size_t total, const char* doing);

    bool shown_;
    bool showing_ = false;
    std::size_t calls_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastShown_;
};

} // namespace cli
