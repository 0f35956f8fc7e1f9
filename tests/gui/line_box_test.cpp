// The single-line boxes keep their undo history small after large edits, and
// a long line sitting in a focused box is not drawn again and again.
#include "qt/line_box.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(LineBox, SmallEditsKeepTheirUndo) {
    qtui::LineBox box("ab");
    box.setCursorPosition(2);
    QTest::keyClicks(&box, "cd");
    EXPECT_EQ(box.undoCharacters(), 2);
    box.undo();
    EXPECT_EQ(box.text(), "ab");
}

TEST(LineBox, LargeEditsDropTheHistoryButNotTheTextOrCaret) {
    qtui::LineBox box("xyz");
    box.setCursorPosition(0);
    const QString chunk(qtui::kUndoCharacterLimit / 2 + 1, QChar(0x4E2D));
    box.insert(chunk);
    EXPECT_TRUE(box.isUndoAvailable());
    box.insert(chunk); // now more than the limit
    EXPECT_FALSE(box.isUndoAvailable());
    EXPECT_EQ(box.undoCharacters(), 0);
    EXPECT_TRUE(box.text() == chunk + chunk + "xyz") << box.text().size() << " characters";
    EXPECT_EQ(box.cursorPosition(), 2 * chunk.size());

    // Replacing all of it counts what went and what came.
    box.selectAll();
    box.insert(chunk);
    EXPECT_EQ(box.undoCharacters(), 0) << "2 * chunk + 3 removed, chunk inserted, all counted";
    EXPECT_TRUE(box.text() == chunk) << box.text().size() << " characters";
}

TEST(LineBox, SettingTheTextStartsTheCountAfresh) {
    qtui::LineBox box("");
    box.insert(QString(1000, 'a'));
    box.setText("b");
    EXPECT_EQ(box.undoCharacters(), 0);
    box.setCursorPosition(1);
    QTest::keyClicks(&box, "c");
    EXPECT_EQ(box.undoCharacters(), 1);
}

// Counts the caret's blinks in a line box: the timer events of the toolkit's
// line control inside it (the caret's is its only timer).
class BlinkCounter : public QObject {
public:
    explicit BlinkCounter(qtui::LineBox& box) {
        for (QObject* child : box.findChildren<QObject*>())
            if (std::string_view(child->metaObject()->className()) == "QWidgetLineControl") child->installEventFilter(this);
    }
    int blinks = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) ++blinks;
        return false;
    }
};

// The caret's blinks in a focused box over a few periods.
int blinksWhileFocused(qtui::LineBox& box) {
    BlinkCounter counter(box);
    QTest::qWait(3 * QGuiApplication::styleHints()->cursorFlashTime() / 2 + 100);
    return counter.blinks;
}

// Each blink draws the line again; a long one is not drawn over and over.
TEST(LineBox, ALongLineInAFocusedBoxHasASteadyCaret) {
    const int desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    ASSERT_GT(desktopFlashTime, 0) << "the platform's caret blinks";
    QWidget window;
    auto* box = new qtui::LineBox("short", &window);
    auto* other = new qtui::LineBox("other", &window);
    other->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    const QString longLine(qtui::kLongestBlinkingLine + 1, QChar(0x4E2D));

    box->setFocus();
    EXPECT_GE(blinksWhileFocused(*box), 2) << "a short line's caret blinks";
    // Pasted into the focused box, a long line stops the blinking at once.
    box->selectAll();
    box->insert(longLine);
    EXPECT_EQ(blinksWhileFocused(*box), 0);
    // Elsewhere the caret blinks as the desktop has it.
    other->setFocus();
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), desktopFlashTime);
    EXPECT_GE(blinksWhileFocused(*other), 2);
    // Coming back to the long line, and leaving it for good.
    box->setFocus();
    EXPECT_EQ(blinksWhileFocused(*box), 0);
    box->setText("short again");
    EXPECT_GE(blinksWhileFocused(*box), 2);
}

} // namespace
