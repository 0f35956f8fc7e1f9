// The code box wraps ordinary snippets at word boundaries and text with long
// unbroken runs anywhere, and holds exactly the text it was given.
#include "test_support.h"
#include "qt/code_box.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Checks how the code box chooses its wrap mode and what it puts on the clipboard. The
// parameterised cases call the run finder directly, while the fixture tests put text into a shown
// box by replacing, pasting or typing and then read back mode and text. Two of them also take the
// line starts from the text layout and hold them against the toolkit's line-breaking rules. Long
// inputs are built by repeating a unit, so a run's length follows from the count.
QString repeated(const QString& unit, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += unit;
    return s;
}

QString webSnippet(const QString& uid, const QString& alt) {
    return "<a target=\"_blank\" href=\"http://h.example/msg.ww?v=2&uid=" + uid +
           "&s=1\" ><img border=\"0\" src=\"http://h.example/online.ww?v=2&uid=" + uid + "&s=1\" alt=\"" + alt +
           "\" /></a>";
}

struct RunCase {
    const char* name;
    QString text;
    bool longRun;
};

class UnbrokenRuns : public testing::TestWithParam<RunCase> {};

TEST_P(UnbrokenRuns, AreFoundByTheLineBreakingRules) {
    EXPECT_EQ(qtui::hasLongUnbrokenRun(GetParam().text), GetParam().longRun);
}

// A run exactly at the limit still counts as short: 1000 letters give false, 1001 give true. The
// total length does not matter, as 5000 short words make 25000 characters without a long run. The
// encoded account is one run of 200 × 9 = 1800 characters, and the no-break spaces join 600 × 2 =
// 1200.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnbrokenRuns,
    testing::Values(RunCase{"ordinary_snippet", webSnippet("%E6%88%91%E4%BB%AC", "点击这里给我发消息"), false},
                    RunCase{"run_at_the_limit", repeated("a", 1000), false},
                    RunCase{"run_past_the_limit", "x " + repeated("a", 1001) + " y", true},
                    RunCase{"encoded_long_account", webSnippet(repeated("%E6%88%91", 200), "hi"), true},
                    // Chinese may break between any two characters.
                    RunCase{"chinese_without_spaces", repeated("中文", 5000), false},
                    RunCase{"many_short_words", repeated("word ", 5000), false},
                    // No break is allowed at a no-break space.
                    RunCase{"joined_by_no_break_spaces", repeated(QStringLiteral("a\u00A0"), 600), true}),
    testsupport::caseName);

// Asks the toolkit's boundary finder, which knows nothing of the box, so the layout is judged by a
// separate rule.
bool breakAllowedAt(const QString& text, int position) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

class CodeBoxTest : public testing::Test {
protected:
    void SetUp() override {
        box.resize(353, 112);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    // Positions in the (single) block where the layout starts a new line.
    std::vector<int> lineStarts() {
        QApplication::processEvents();
        std::vector<int> starts;
        const QTextLayout* layout = box.document()->firstBlock().layout();
        for (int i = 1; i < layout->lineCount(); ++i) starts.push_back(layout->lineAt(i).textStart());
        return starts;
    }

    qtui::CodeBox box;
};

TEST_F(CodeBoxTest, AnOrdinarySnippetWrapsAtWordBoundaries) {
    const QString snippet = webSnippet("%E6%88%91%E4%BB%AC", "点击这里给我发消息");
    box.replaceText(snippet);
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    const std::vector<int> starts = lineStarts();
    ASSERT_FALSE(starts.empty()) << "wider than the box";
    for (int start : starts) EXPECT_TRUE(breakAllowedAt(snippet, start)) << "line starts at " << start;
    EXPECT_EQ(box.toPlainText(), snippet);
}

TEST_F(CodeBoxTest, ALongUnbrokenRunWrapsAnywhereAndStaysWhole) {
    const QString snippet = webSnippet(repeated("%E6%88%91", 5000), "hi");
    box.replaceText(snippet);
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
    const std::vector<int> starts = lineStarts();
    EXPECT_GT(starts.size(), 100u);
    // Index 1 is the third line, as the first is left out of the list. The rules allow no break at
    // its start, so the run itself was split.
    EXPECT_FALSE(breakAllowedAt(snippet, starts[1])) << "lines break inside the run";
    EXPECT_EQ(box.document()->blockCount(), 1) << "no line break inserted";
    EXPECT_EQ(box.toPlainText(), snippet);

    box.replaceText("short");
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(CodeBoxTest, PastingALongRunSwitchesBeforeItGoesIn) {
    const QString run = repeated("%E6%88%91", 3000);
    QApplication::clipboard()->setText(run);
    box.setFocus();
    box.paste();
    // The 27000 characters came in through the toolkit's paste and not through replaceText, so the
    // mode has to be chosen on that path too.
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_EQ(box.toPlainText(), run);
}

// Ctrl+C in the box hands over plain text only, as it stands: the toolkit's
// richer copy made a reader of a large snippet wait for minutes, and its
// plain text turned no-break spaces into spaces.
TEST_F(CodeBoxTest, CopyingGivesTheSelectionAsItStandsInPlainTextOnly) {
    struct Case {
        const char* name;
        QString text;
        int from, to; // the selection, in characters
        QString copied;
    };
    const QString lines = QStringLiteral("中文\u00A0a\nb😀\nc");
    // Positions count UTF-16 units: 中 is 0, 文 1, the no-break space 2, a 3, the line break 4, b 5,
    // the emoji 6 and 7. So 3 to 6 covers a, the break and b. An end of -1 stands for the end of
    // the text, and the expected copy is then the text itself.
    const Case cases[] = {
        {"everything", lines, 0, int(lines.size()), lines},
        {"across_a_line_break", lines, 3, 6, QStringLiteral("a\nb")},
        {"an_astral_character", lines, 6, 8, QStringLiteral("😀")},
        {"a_long_snippet", webSnippet(repeated("%E6%88%91", 20000), "hi\u00A0"), 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.replaceText(c.text);
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(c.from);
        cursor.setPosition(c.to < 0 ? int(c.text.size()) : c.to, QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->formats(), QStringList{"text/plain"});
        EXPECT_EQ(copied->text(), c.to < 0 ? c.text : c.copied);
    }
}

TEST_F(CodeBoxTest, TypingFollowsTheLongestRun) {
    box.setFocus();
    // The run grows to 1000 with b, which leaves the mode alone, and to 1001 with c, which
    // switches it. Deleting everything must switch it back without a call to replaceText.
    box.replaceText(repeated("a", 999));
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, "b");
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere) << "1000 is not more than the limit";
    QTest::keyClicks(&box, "c");
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAnywhere);
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    EXPECT_TRUE(box.toPlainText().isEmpty());
}

} // namespace
