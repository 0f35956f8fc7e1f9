// The window's settings file: what each content picks, and when the user is
// warned. Every case gets a fresh folder, so no file is read twice.
#include "app/snippet_settings.h"
#include "test_support.h"
#include "textconv/codepage.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using snippets::ServiceProfile;
using snippets::StatusService;
using snippets::StatusSite;

constexpr ServiceProfile kClassic{};
constexpr ServiceProfile kCdnTaobao{StatusService::Alicdn, StatusSite::Taobao};
constexpr ServiceProfile kCdn1688{StatusService::Alicdn, StatusSite::Alibaba};
constexpr ServiceProfile kClassic1688{StatusService::Classic, StatusSite::Alibaba};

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
    std::ostringstream warnings;
    const ServiceProfile got = app::readSnippetSettings(QString::fromStdString(path), c.defaults, warnings);
    EXPECT_EQ(got, c.expected);
    const std::string w = warnings.str();
    if (c.warning.empty()) {
        EXPECT_EQ(w, "");
    } else {
        EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), 1) << w;
        EXPECT_EQ(w.back(), '\n');
        EXPECT_NE(w.find(c.warning), std::string::npos) << w;
        EXPECT_NE(w.find(path), std::string::npos) << "names the file: " << w;
        EXPECT_TRUE(textconv::codepage::isValidUtf8(w)) << w;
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
        SettingsCase{"escaped_line_break_stays_on_the_line", "[snippets]\nservice=\"ali\\ncdn\"\n", kClassic,
                     kClassic, "service=ali\\x0Acdn"},
        // Bytes that are not UTF-8 never reach the terminal raw.
        SettingsCase{"invalid_utf8_value", "[snippets]\nsite=cn\xFF\xFE\n", kClassic, kClassic, "site=cn"},
        SettingsCase{"malformed_section", "[snippets\nservice=alicdn\n", kClassic, kClassic,
                     "cannot read the settings file"}),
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
        std::ostringstream warnings;
        EXPECT_EQ(app::readSnippetSettings(QString::fromStdString(path), kClassic1688, warnings), kClassic1688);
        EXPECT_EQ(warnings.str(), "zembrolt: cannot read the settings file " + path +
                                      "; the snippets name the defaults (service classic, site cnalichn)\n");
    }
}

// A value of megabytes is quoted by a short piece: the warning stays one
// short line, whatever the file holds.
TEST_F(SnippetSettings, HugeValueIsQuotedByAShortPiece) {
    std::ofstream(path, std::ios::binary) << "[snippets]\nservice=" << std::string(5'000'000, 'x') << "tail\n";
    std::ostringstream warnings;
    EXPECT_EQ(app::readSnippetSettings(QString::fromStdString(path), kClassic, warnings), kClassic);
    const std::string w = warnings.str();
    EXPECT_LT(w.size(), 400u) << w.substr(0, 400);
    EXPECT_NE(w.find("service=xxxx"), std::string::npos) << w;
    EXPECT_NE(w.find("…"), std::string::npos) << w;
    EXPECT_NE(w.find("xxtail (choose classic or alicdn)"), std::string::npos) << w;
}

TEST(UserSettingsPath, IsZembroltSlashZembroltConfInTheUsersFolder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/home/u/.config"));
    EXPECT_EQ(app::userSettingsPath().toStdString(), "/home/u/.config/Zembrolt/zembrolt.conf");
}

} // namespace
