// The window's settings file on Linux: where it lies, and what the program's
// own opening and reading make of what is in its place. Every case gets a
// fresh folder, so no file is read twice.
#include "app/snippet_settings.h"
#include "test_support.h"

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

constexpr ServiceProfile kCdnTaobao{StatusService::Alicdn, StatusSite::Taobao};
constexpr ServiceProfile kClassic1688{StatusService::Classic, StatusSite::Alibaba};

// What the file system holds in the file's place, through the program's own
// opening and reading (what each content picks: settings_file_test.cpp).
struct SettingsCase {
    const char* name;
    std::optional<std::string> content; // none: no file
    std::size_t size;                   // the file cut or grown to this; 0: as written
    ServiceProfile expected;
    bool warned;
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

TEST_P(SnippetSettings, ReadsARegularFileWithinTheBound) {
    const auto& c = GetParam();
    if (c.content) std::ofstream(path, std::ios::binary) << *c.content;
    if (c.size) std::filesystem::resize_file(path, c.size); // sparse: no disk to speak of
    const core::SettingsChoice got = app::readSnippetSettings(QString::fromStdString(path), kClassic1688);
    EXPECT_EQ(got.profile, c.expected);
    if (c.warned)
        EXPECT_EQ(got.warning, "cannot read the settings file " + path +
                                   "; the snippets name the defaults (service classic, site cnalichn)");
    else
        EXPECT_EQ(got.warning, "");
}

constexpr const char* kGood = "[snippets]\nservice=alicdn\nsite=cntaobao\n;";

INSTANTIATE_TEST_SUITE_P(
    Cases, SnippetSettings,
    testing::Values(SettingsCase{"missing_file", std::nullopt, 0, kClassic1688, false},
                    SettingsCase{"empty_file", "", 0, kClassic1688, false},
                    SettingsCase{"good_file", kGood, 0, kCdnTaobao, false},
                    // The zero bytes after the ; make the last line a comment.
                    SettingsCase{"file_at_the_bound", kGood, core::kMaxSettingsFile, kCdnTaobao, false},
                    SettingsCase{"file_past_the_bound", kGood, core::kMaxSettingsFile + 1, kClassic1688, true}),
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
