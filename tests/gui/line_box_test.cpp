// The single-line boxes keep their undo history small after large edits.
#include "qt/line_box.h"

#include <QTest>

#include <gtest/gtest.h>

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

} // namespace
