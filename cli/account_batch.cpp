#include "cli/account_batch.h"

#include "cli/cli_error.h"
#include "cli/input_source.h"
#include "cli/progress.h"
#include "core/account_lines.h"
#include "core/program_texts.h"
#include "textconv/unicode.h"

#include <algorithm>
#include <cstring>

namespace cli {
namespace {

using core::kByteOrderMark;
using textconv::unicode::isValidUtf8;

// Lines are checked a stretch of about this size at a time, so that a bad
// line early in a large file stops the batch before the rest is read.
constexpr std::size_t kCheckStretch = std::size_t{1} << 20;

// Checks the lines of the input as it is read, and counts them.
class LineCheck {
public:
    LineCheck(const std::string& source, Progress& progress) : source_(source), progress_(progress) {}

    // Checks the whole lines of `data` not checked yet, and with `ended` the
    // last one too.
    void check(std::string_view data, bool ended) {
        if (checked_ == 0 && !ended && data.size() < kByteOrderMark.size()) return;
        if (checked_ == 0 && data.starts_with(kByteOrderMark)) checked_ = kByteOrderMark.size();
        while (checked_ < data.size()) {
            std::string_view rest = data.substr(checked_);
            // A stretch of whole lines: up to the last line end within the
            // stretch, or the first one after it.
            std::size_t end = rest.substr(0, kCheckStretch).rfind('\n');
            if (end == std::string_view::npos)
                end = rest.find('\n', std::max(kCheckStretch, std::max(searched_, checked_) - checked_));
            if (end == std::string_view::npos && !ended) {
                searched_ = data.size();
                return checkOpenLine(rest);
            }
            const std::string_view stretch = end == std::string_view::npos ? rest : rest.substr(0, end + 1);
            checkStretch(stretch);
            checked_ += stretch.size();
            openLineChecked_ = 0;
        }
    }

    std::size_t lines() const { return lines_; }

private:
    void checkStretch(std::string_view stretch) {
        // Line ends are ASCII, so the stretch holds no zero byte and is
        // well-formed UTF-8 if and only if each of its lines is.
        const bool clean = std::memchr(stretch.data(), 0, stretch.size()) == nullptr && isValidUtf8(stretch);
        while (!stretch.empty()) {
            const std::string_view line = core::nextAccountLine(stretch);
            ++lines_;
            switch (clean ? (line.empty() ? core::LineFault::Empty : core::LineFault::None)
                          : core::accountLineFault(line)) {
            case core::LineFault::Empty:
                fail("is empty: " + std::string(core::kEmptyAccountMessage));
            case core::LineFault::ZeroByte:
                fail("holds a zero byte");
            case core::LineFault::NotUtf8:
                fail("is not valid UTF-8");
            case core::LineFault::None:
                break;
            }
            progress_.line(lines_, 0, "checked");
        }
    }

    // The start of a line whose end has not come yet: a zero byte or bad
    // UTF-8 in it stops the batch now, not at an end an endless source
    // never reaches. The characters whole so far are checked once.
    void checkOpenLine(std::string_view line) {
        if (line.size() == openLineChecked_) return;
        // Up to the start of its last character, which may not be whole yet.
        const std::string_view unchecked = line.substr(openLineChecked_);
        const std::size_t whole = openLineChecked_ + textconv::unicode::characterStart(unchecked, unchecked.size() - 1);
        const std::string_view fresh = line.substr(openLineChecked_, whole - openLineChecked_);
        if (fresh.empty()) return;
        if (std::memchr(fresh.data(), 0, fresh.size()) != nullptr) failOpen("holds a zero byte");
        if (!isValidUtf8(fresh)) failOpen("is not valid UTF-8");
        openLineChecked_ = whole;
    }
    [[noreturn]] void failOpen(const std::string& what) {
        ++lines_;
        fail(what);
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw UsageError(source_ + " line " + std::to_string(lines_) + ' ' + what);
    }

    const std::string& source_;
    Progress& progress_;
    std::size_t checked_ = 0;
    std::size_t lines_ = 0;
    std::size_t openLineChecked_ = 0; // bytes of the open line checked
    std::size_t searched_ = 0;        // where the search for its end goes on
};

} // namespace

void runBatch(const std::string& file, const std::function<void(std::string_view account)>& write,
              BlockOutput& out) {
    const std::string source = file == "-" ? "standard input" : printable(file);
    const std::unique_ptr<HeldInput> input = holdInput(file, source);
    Progress progress(progressLineWanted());

    LineCheck check(source, progress);
    for (bool more = true; more;) {
        more = input->readMore();
        check.check(input->data(), !more);
    }
    const std::size_t total = check.lines();
    if (total == 0) throw UsageError(source + " holds no accounts");
    input->checkUnchanged();

    std::string_view rest = input->data();
    if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
    for (std::size_t done = 1; !rest.empty(); ++done) {
        write(core::nextAccountLine(rest));
        *out.room(1) = '\n';
        out.commit(1);
        progress.line(done, total, "wrote");
    }
    out.flush();
    // A file changed after it was checked may have given lines no check saw.
    input->checkUnchanged();
}

} // namespace cli
