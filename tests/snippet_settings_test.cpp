// The window's settings file: what each content picks, and when the user is
// warned. Every case gets a fresh folder, so no file is read twice.
#include "app/snippet_settings.h"
#include "test_support.h"
#include "textconv/unicode.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using snippets::ServiceProfile;
using snippets::StatusService;
using snippets::StatusSite;

constexpr ServiceProfile kClassic{};
constexpr ServiceProfile kCdnTaobao{StatusService::Alicdn, StatusSite::Taobao};
constexpr ServiceProfile kCdn1688{StatusService::Alicdn, StatusSite::Alibaba};
constexpr ServiceProfile kClassic1688{StatusService::Classic, StatusSite::Alibaba};

// ASCII text as Notepad saves it as "Unicode": UTF-16LE after its byte order mark.
std::string notepadUnicode(std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) out += {c, '\0'};
    return out;
}

struct SettingsCase {
    const char* name;
    std::optional<std::string> content; // none: no file
    ServiceProfile defaults;
    ServiceProfile expected;
    std::string warning; // a piece of the one warning line; empty: no warning
};

class SnippetSettings : public testing::TestWithParam<SettingsCase> {
protected:
    void SetUp() override {
        char dir[] = "/tmp/zembrolt-settings-XXXXXX";
        folder = mkdtemp(dir);
        path = folder + "/zembrolt.conf";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string path;
};

TEST_P(SnippetSettings, PicksTheProfileAndWarnsOnlyAboutProblems) {
    const auto& c = GetParam();
    if (c.content) std::ofstream(path, std::ios::binary) << *c.content;
    const core::SettingsChoice got = app::readSnippetSettings(QString::fromStdString(path), c.defaults);
    EXPECT_EQ(got.profile, c.expected);
    const std::string& w = got.warning;
    if (c.warning.empty()) {
        EXPECT_EQ(w, "");
    } else {
        EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), 0) << "one line: " << w;
        EXPECT_NE(w.find(c.warning), std::string::npos) << w;
        EXPECT_NE(w.find(path), std::string::npos) << "names the file: " << w;
        EXPECT_TRUE(textconv::unicode::isValidUtf8(w)) << w;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnippetSettings,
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

// Even as root, where permissions do not stop a read, a folder cannot be read
// as a settings file.
TEST_F(SnippetSettings, UnreadableFileGivesTheDefaultsAndOneWarning) {
    for (const bool asFolder : {true, false}) {
        std::filesystem::remove_all(path);
        if (asFolder) {
            std::filesystem::create_directory(path);
        } else {
            std::ofstream(path) << "[snippets]\nservice=alicdn\n";
            chmod(path.c_str(), 0);
            if (std::ifstream(path).is_open()) continue; // root reads it anyway
        }
        const core::SettingsChoice got = app::readSnippetSettings(QString::fromStdString(path), kClassic1688);
        EXPECT_EQ(got.profile, kClassic1688);
        EXPECT_EQ(got.warning, "cannot read the settings file " + path +
                                   "; the snippets name the defaults (service classic, site cnalichn)");
    }
}

// A named pipe in the file's place is refused at once: waiting for a writer
// would keep the window from ever appearing.
TEST_F(SnippetSettings, ANamedPipeIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    auto read = std::async(std::launch::async,
                           [&] { return app::readSnippetSettings(QString::fromStdString(path), kClassic1688); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "reading the settings waits for a writer";
        close(open(path.c_str(), O_WRONLY | O_NONBLOCK)); // let it go
    }
    const core::SettingsChoice got = read.get();
    EXPECT_EQ(got.profile, kClassic1688);
    EXPECT_NE(got.warning.find("cannot read the settings file"), std::string::npos) << got.warning;
}

// A value of megabytes is quoted by a short piece: the warning stays one
// short line, whatever the file holds.
TEST_F(SnippetSettings, HugeValueIsQuotedByAShortPiece) {
    std::ofstream(path, std::ios::binary) << "[snippets]\nservice=" << std::string(5'000'000, 'x') << "tail\n";
    const core::SettingsChoice got = app::readSnippetSettings(QString::fromStdString(path), kClassic);
    EXPECT_EQ(got.profile, kClassic);
    const std::string& w = got.warning;
    EXPECT_LT(w.size(), 400u) << w.substr(0, 400);
    EXPECT_NE(w.find("service=xxxx"), std::string::npos) << w;
    EXPECT_NE(w.find("…"), std::string::npos) << w;
    EXPECT_NE(w.find("xxtail (choose classic or alicdn)"), std::string::npos) << w;
}

// Where the window looks for the file, by the variables of a user's session.
class UserSettingsPath : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/zembrolt-config-XXXXXX";
        folder = mkdtemp(dir);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::vector<std::pair<std::string, std::string>> saved;
};

// The file a QSettings of the program would read: this is a QSettings' first
// use in the process, which fixes its folders from the variables set here.
TEST_F(UserSettingsPath, IsTheFileQSettingsWouldRead) {
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    const QString path = app::userSettingsPath();
    EXPECT_EQ(path.toStdString(), folder + "/config/Zembrolt/zembrolt.conf");
    EXPECT_EQ(path, QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zembrolt"),
                              QStringLiteral("zembrolt"))
                        .fileName());
}

TEST_F(UserSettingsPath, IsUnderDotConfigWithoutXdgConfigHome) {
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", folder.c_str(), 1);
    EXPECT_EQ(app::userSettingsPath().toStdString(), folder + "/.config/Zembrolt/zembrolt.conf");
}

// Naming the file opens nothing: with a named pipe in its place, the path
// comes at once and the reader refuses the pipe, as the window starts.
TEST_F(UserSettingsPath, ANamedPipeInTheFilesPlaceIsNotOpened) {
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::string pipe = folder + "/Zembrolt/zembrolt.conf";
    std::filesystem::create_directory(folder + "/Zembrolt");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto named = std::async(std::launch::async, [] { return app::userSettingsPath(); });
    if (named.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "finding the settings file waits for a writer";
        close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK)); // let it go
    }
    const QString path = named.get();
    EXPECT_EQ(path.toStdString(), pipe);
    const core::SettingsChoice got = app::readSnippetSettings(path, kClassic1688);
    EXPECT_EQ(got.profile, kClassic1688);
    EXPECT_NE(got.warning.find("cannot read the settings file " + pipe), std::string::npos) << got.warning;
}

} // namespace
