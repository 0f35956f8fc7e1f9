// The application font named by the installed family fontconfig resolves its
// name to: the same fonts draw every script as under the generic name.
#include "qt/font_family.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

const QString kChineseFamily = QStringLiteral("WenQuanYi Micro Hei"); // a font the package depends on

// The family of the font that draws each run of the laid-out text, in order.
QStringList drawingFamilies(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) families << run.rawFont().familyName();
    return families;
}

TEST(FontFamily, EveryNameIsMatchedToAnInstalledFamily) {
    const QStringList installed = QFontDatabase::families();
    for (const char* name : {"Sans Serif", "sans-serif", "Serif", "Monospace", "No Such Family 7f3a"}) {
        const QString family = qtui::matchedFontFamily(QString::fromLatin1(name));
        EXPECT_TRUE(installed.contains(family)) << name << " -> " << family.toStdString();
    }
    EXPECT_EQ(qtui::matchedFontFamily(kChineseFamily), kChineseFamily);
}

TEST(FontFamily, TheMatchedFamilyDrawsEveryScriptWithTheSameFonts) {
    const QString text = QString::fromUtf8("在线 Zembrolt 图片提示：<a href=\"x\">ABC 123</a> 離線 ÄÖ");
    const QFont generic(QString::fromLatin1(qtui::kToolkitDefaultFamily), 9);
    QFont named = generic;
    named.setFamilies({qtui::matchedFontFamily(generic.family())});
    const QStringList before = drawingFamilies(generic, text);
    EXPECT_EQ(drawingFamilies(named, text), before);
    EXPECT_TRUE(before.contains(kChineseFamily)) << before.join(u',').toStdString();
}

struct AppFontCase {
    const char* name;
    QStringList families;   // the application font's families before
    QStringList expected;   // after; empty: the matched default
};

class ApplicationFont : public testing::TestWithParam<AppFontCase> {
protected:
    void TearDown() override { QGuiApplication::setFont(saved_); }
    const QFont saved_ = QGuiApplication::font();
};

TEST_P(ApplicationFont, IsNamedByItsInstalledFamilyAndKeepsItsSize) {
    QFont font(GetParam().families.first(), 11);
    font.setFamilies(GetParam().families);
    font.setItalic(true);
    QGuiApplication::setFont(font);
    // A stand-in for the default family found ahead of time shows that it is used.
    qtui::nameApplicationFontFamily(kChineseFamily);
    const QFont after = QGuiApplication::font();
    EXPECT_EQ(after.families(), GetParam().expected);
    EXPECT_EQ(after.pointSize(), 11);
    EXPECT_TRUE(after.italic());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplicationFont,
    testing::Values(
        AppFontCase{"toolkit_default", {QStringLiteral("Sans Serif")}, {kChineseFamily}},
        AppFontCase{"other_generic_name", {QStringLiteral("monospace")},
                    {qtui::matchedFontFamily(QStringLiteral("monospace"))}},
        AppFontCase{"installed_family", {kChineseFamily}, {kChineseFamily}},
        AppFontCase{"theme_list_kept", {QStringLiteral("Sans Serif"), QStringLiteral("Serif")},
                    {QStringLiteral("Sans Serif"), QStringLiteral("Serif")}}),
    [](const testing::TestParamInfo<AppFontCase>& info) { return std::string(info.param.name); });

} // namespace
