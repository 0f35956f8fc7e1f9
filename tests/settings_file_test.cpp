// The settings file as every platform reads it: what its place holds (the
// platform's opening faked), how much is read, what each content picks, and
// when the user is warned.
#include "core/settings_file.h"
#include "test_support.h"
#include "textconv/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace {

using snippets::ServiceProfile;
using snippets::StatusService;
using snippets::StatusSite;

constexpr ServiceProfile kClassic{};
constexpr ServiceProfile kCdnTaobao{StatusService::Alicdn, StatusSite::Taobao};
constexpr ServiceProfile kCdn1688{StatusService::Alicdn, StatusSite::Alibaba};
constexpr ServiceProfile kClassic1688{StatusService::Classic, StatusSite::Alibaba};

constexpr const char* kPath = "/home/u/.config/Zembrolt/zembrolt.conf";

// What a platform finds in the file's place.
struct Place {
    enum Kind { Nothing, Unopenable, File } kind = File;
    std::string content;
    std::size_t chunk = 0;              // the most one read gives; 0: all asked for
    std::optional<std::size_t> failsAt; // a read from here on fails
    bool endless = false;               // the content repeats for ever
};

Place nothing() { return {Place::Nothing, "", 0, std::nullopt, false}; }
Place unopenable() { return {Place::Unopenable, "", 0, std::nullopt, false}; }
Place file(std::string content, std::size_t chunk = 0, std::optional<std::size_t> failsAt = std::nullopt,
           bool endless = false) {
    return {Place::File, std::move(content), chunk, failsAt, endless};
}

struct Seen {
    std::size_t opened = 0, reads = 0, bytes = 0, closed = 0;
};

class FakeReader : public core::SettingsFileReader {
public:
    FakeReader(const Place& place, Seen& seen) : place_(place), seen_(seen) {}
    ~FakeReader() override { ++seen_.closed; }
    std::optional<std::size_t> read(char* into, std::size_t size) override {
        ++seen_.reads;
        if (place_.failsAt && at_ >= *place_.failsAt) return std::nullopt;
        std::size_t n = place_.endless ? size : std::min(size, place_.content.size() - at_);
        if (place_.chunk) n = std::min(n, place_.chunk);
        if (place_.failsAt) n = std::min(n, *place_.failsAt - at_);
        for (std::size_t i = 0; i < n; ++i) into[i] = place_.content[(at_ + i) % place_.content.size()];
        at_ += n;
        seen_.bytes += n;
        return n;
    }

private:
    const Place& place_;
    Seen& seen_;
    std::size_t at_ = 0;
};

core::SettingsChoice readFrom(const Place& place, const ServiceProfile& defaults, Seen& seen) {
    const auto open = [&]() -> core::SettingsFileOpening {
        ++seen.opened;
        switch (place.kind) {
        case Place::Nothing: return {};
        case Place::Unopenable: return {.exists = true, .file = nullptr};
        case Place::File: return {.exists = true, .file = std::make_unique<FakeReader>(place, seen)};
        }
        return {};
    };
    return core::readSettingsFile(open, kPath, defaults);
}

std::string unreadable(const ServiceProfile& defaults) {
    return std::string("cannot read the settings file ") + kPath + "; the snippets name the defaults (service " +
           std::string(snippets::nameOf(defaults.service)) + ", site " + std::string(snippets::nameOf(defaults.site)) +
           ")";
}

std::string badLine(std::size_t line, const ServiceProfile& defaults) {
    return std::string(kPath) + " line " + std::to_string(line) + " is neither a [section] nor a key=value" +
           unreadable(defaults).substr(unreadable(defaults).find(';'));
}

// The file's place and how it reads: only a whole file within the bound is
// taken; anything else is no settings file, said in one warning.
struct ReadCase {
    const char* name;
    Place place;
    ServiceProfile expected;
    std::string warning; // the whole line; empty: none
};

constexpr const char* kGood = "[snippets]\nservice=alicdn\nsite=cnalichn\n";

std::string atTheBound() {
    std::string s = std::string(kGood) + ";";
    s.resize(core::kMaxSettingsFile, 'x');
    return s;
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SettingsFileRead, TakesOnlyAWholeFileWithinTheBound) {
    const auto& c = GetParam();
    Seen seen;
    const core::SettingsChoice got = readFrom(c.place, kClassic1688, seen);
    EXPECT_EQ(got.profile, c.expected);
    EXPECT_EQ(got.warning, c.warning);
    EXPECT_EQ(seen.opened, 1u);
    EXPECT_LE(seen.bytes, core::kMaxSettingsFile + 1) << "reads no further than one byte past the bound";
    if (c.place.kind == Place::File) {
        EXPECT_EQ(seen.closed, 1u) << "the file is closed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileRead,
    testing::Values(
        ReadCase{"nothing_there", nothing(), kClassic1688, ""},
        // A folder, a named pipe, a file without permission: the platform
        // refuses to open them as a settings file.
        ReadCase{"something_that_does_not_open", unopenable(), kClassic1688, unreadable(kClassic1688)},
        ReadCase{"empty_file", file(""), kClassic1688, ""},
        ReadCase{"good_file", file(kGood), kCdn1688, ""},
        ReadCase{"good_file_a_byte_at_a_time", file(kGood, 1), kCdn1688, ""},
        ReadCase{"file_at_the_bound", file(atTheBound(), 1 << 20), kCdn1688, ""},
        ReadCase{"file_a_byte_past_the_bound", file(atTheBound() + "x"), kClassic1688, unreadable(kClassic1688)},
        ReadCase{"file_that_never_ends", file(kGood, 4096, std::nullopt, true), kClassic1688,
                 unreadable(kClassic1688)},
        ReadCase{"read_fails_at_once", file(kGood, 0, 0), kClassic1688, unreadable(kClassic1688)},
        ReadCase{"read_fails_midway", file(kGood, 8, 16), kClassic1688, unreadable(kClassic1688)},
        ReadCase{"bad_text", file("[snippets]\nservice=alicdn\n[\xFF\xFE\n"), kClassic1688,
                 badLine(3, kClassic1688)}),
    testsupport::caseName);

// ASCII text as Notepad saves it as "Unicode": UTF-16LE after its byte order mark.
std::string notepadUnicode(std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) out += {c, '\0'};
    return out;
}

// What each content picks, and when the user is warned.
struct SettingsCase {
    const char* name;
    std::optional<std::string> content; // none: no file
    ServiceProfile defaults;
    ServiceProfile expected;
    std::string warning; // a piece of the one warning line; empty: no warning
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsContent : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsContent, PicksTheProfileAndWarnsOnlyAboutProblems) {
    const auto& c = GetParam();
    Seen seen;
    const Place place = c.content ? file(*c.content) : nothing();
    const core::SettingsChoice got = readFrom(place, c.defaults, seen);
    EXPECT_EQ(got.profile, c.expected);
    const std::string& w = got.warning;
    if (c.warning.empty()) {
        EXPECT_EQ(w, "");
    } else {
        EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), 0) << "one line: " << w;
        EXPECT_NE(w.find(c.warning), std::string::npos) << w;
        EXPECT_NE(w.find(kPath), std::string::npos) << "names the file: " << w;
        EXPECT_TRUE(textconv::unicode::isValidUtf8(w)) << w;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsContent,
    testing::Values(
        SettingsCase{"missing_file", std::nullopt, kClassic, kClassic, ""},
        SettingsCase{"missing_file_keeps_built_in_defaults", std::nullopt, kCdn1688, kCdn1688, ""},
        SettingsCase{"empty_file", "", kClassic, kClassic, ""},
        SettingsCase{"other_sections_only", "[window]\nservice=alicdn\nsite=cnalichn\n", kClassic, kClassic, ""},
        SettingsCase{"keys_outside_any_section", "service=alicdn\n", kClassic, kClassic, ""},
        SettingsCase{"service_only", "[snippets]\nservice=alicdn\n", kClassic, kCdnTaobao, ""},
        SettingsCase{"site_only", "[snippets]\nsite=cnalichn\n", kClassic, kClassic1688, ""},
        SettingsCase{"site_only_over_cdn_default", "[snippets]\nsite=cnalichn\n", kCdnTaobao, kCdn1688, ""},
        SettingsCase{"both_keys", "[snippets]\nservice=alicdn\nsite=cnalichn\n", kClassic, kCdn1688, ""},
        SettingsCase{"back_to_classic", "[snippets]\nservice=classic\nsite=cntaobao\n", kCdn1688, kClassic, ""},
        SettingsCase{"spaces_and_comments", "; chosen for the shop\n[snippets]\nservice = alicdn \n", kClassic,
                     kCdnTaobao, ""},
        SettingsCase{"unknown_keys_ignored", "[snippets]\nservice=alicdn\ncolour=red\n", kClassic, kCdnTaobao, ""},
        // A value that names nothing throws out the whole choice.
        SettingsCase{"unknown_service", "[snippets]\nservice=https\nsite=cnalichn\n", kClassic, kClassic,
                     "service=https"},
        SettingsCase{"unknown_site", "[snippets]\nservice=alicdn\nsite=cn1688\n", kClassic, kClassic,
                     "site=cn1688"},
        SettingsCase{"unknown_site_keeps_built_in_defaults", "[snippets]\nsite=taobao\n", kCdn1688, kCdn1688,
                     "site=taobao"},
        SettingsCase{"names_are_case_sensitive", "[snippets]\nservice=AliCDN\n", kClassic, kClassic,
                     "service=AliCDN"},
        SettingsCase{"empty_value", "[snippets]\nservice=\n", kClassic, kClassic, "service="},
        SettingsCase{"both_unknown_in_one_line", "[snippets]\nservice=x\nsite=y\n", kClassic, kClassic,
                     "service=x (choose classic or alicdn), site=y (choose cntaobao or cnalichn)"},
        SettingsCase{"list_value", "[snippets]\nservice=alicdn,classic\n", kClassic, kClassic,
                     "service=alicdn,classic"},
        SettingsCase{"quotes_around_a_value", "[snippets]\nservice=\"alicdn\"\n", kClassic, kCdnTaobao, ""},
        SettingsCase{"a_line_break_in_a_value_stays_on_the_warning_line", "[snippets]\nservice=ali\rcdn\n", kClassic,
                     kClassic, "service=ali\\x0Dcdn"},
        // Bytes that are not UTF-8 never reach the terminal raw.
        SettingsCase{"invalid_utf8_value", "[snippets]\nsite=cn\xFF\xFE\n", kClassic, kClassic, "site=cn"},
        // A line that is no setting throws out the whole choice, and says
        // which line it is.
        SettingsCase{"malformed_section", "[snippets\nservice=alicdn\n", kClassic, kClassic,
                     "line 1 is neither a [section] nor a key=value"},
        SettingsCase{"garbage_between_the_keys", "[snippets]\nservice=alicdn\n[\xFF\xFE\nsite=cnalichn\n", kClassic,
                     kClassic, "line 3 is neither"},
        // Names compare as the Windows profile API compares them, on both systems.
        SettingsCase{"names_in_any_case", "[Snippets]\nService=alicdn\nSITE=cnalichn\n", kClassic, kCdn1688, ""},
        SettingsCase{"first_value_of_a_key_counts", "[snippets]\nsite=cnalichn\nsite=cntaobao\n", kClassic,
                     kClassic1688, ""},
        SettingsCase{"utf8_byte_order_mark", "\xEF\xBB\xBF[snippets]\nservice=alicdn\n", kClassic, kCdnTaobao, ""},
        SettingsCase{"utf16_as_notepad_saves_it", notepadUnicode("[snippets]\r\nsite=cnalichn\r\n"), kClassic,
                     kClassic1688, ""}),
    testsupport::caseName);

// A value of megabytes is quoted by a short piece: the warning stays one
// short line, whatever the file holds.
TEST(SettingsContent, HugeValueIsQuotedByAShortPiece) {
    Seen seen;
    const Place place = file("[snippets]\nservice=" + std::string(5'000'000, 'x') + "tail\n");
    const core::SettingsChoice got = readFrom(place, kClassic, seen);
    EXPECT_EQ(got.profile, kClassic);
    const std::string& w = got.warning;
    EXPECT_LT(w.size(), 400u) << w.substr(0, 400);
    EXPECT_NE(w.find("service=xxxx"), std::string::npos) << w;
    EXPECT_NE(w.find("…"), std::string::npos) << w;
    EXPECT_NE(w.find("xxtail (choose classic or alicdn)"), std::string::npos) << w;
}

} // namespace
