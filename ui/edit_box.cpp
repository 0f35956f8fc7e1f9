/*
 * Lets callers select by byte offset in either a single-line or a multi-line editor. Each setter
 * stores a start or count, then re-reads the whole text to turn both into UTF-16 positions.
 * Replacing the text leaves the stored numbers alone.
 */
#include "ui/edit_box.h"

#include "ui/byte_positions.h"
#include "ui/code_box.h"
#include "desktop/text_bridge.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace ui {

qsizetype positionForByte(const QString& s, std::int64_t bytes) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
    return static_cast<qsizetype>(unitIndexForByte(units, bytes));
}

EditBox::EditBox(QLineEdit* line) : line_(line) {}
EditBox::EditBox(CodeBox* multi) : multi_(multi) {}

QWidget* EditBox::widget() const {
    return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(multi_);
}

QString EditBox::plain() const { return line_ ? line_->text() : multi_->toPlainText(); }

textconv::Text EditBox::text() const { return desktop::fromQString(plain()); }

void EditBox::setText(const textconv::Text& text) {
    const QString s = desktop::toQString(text);
    if (line_) {
        // As with any replaced content, the caret goes back to the start.
        line_->setText(s);
        line_->setCursorPosition(0);
    } else {
        multi_->replaceText(s);
    }
}

void EditBox::setSelectionStart(std::int32_t v) {
    if (v == -1) {
        start_ = static_cast<std::int32_t>(text().size());
        count_ = 0;
    } else {
        // The old count stays: with count 4, setting 2 selects bytes 2 to 6.
        start_ = v < 0 ? 0 : v;
    }
    applySelection();
}

void EditBox::setSelectedCount(std::int32_t v) {
    if (v == -1) {
        // Selecting everything discards the stored start.
        start_ = 0;
        count_ = static_cast<std::int32_t>(text().size());
    } else {
        count_ = v < 0 ? 0 : v;
    }
    applySelection();
}

void EditBox::applySelection() {
    const QString s = plain();
    const qsizetype from = positionForByte(s, start_);
    // Widened before adding, since the sum can exceed 32 bits. In "a中b", start 1 and count 2 give
    // units 1 to 2.
    const qsizetype to = positionForByte(s, static_cast<std::int64_t>(start_) + count_);
    if (line_) {
        // Selecting forward leaves the caret at the end and scrolls it into view.
        line_->setSelection(static_cast<int>(from), static_cast<int>(to - from));
        if (from == to) line_->setCursorPosition(static_cast<int>(to));
    } else {
        QTextCursor cursor = multi_->textCursor();
        cursor.setPosition(static_cast<int>(from));
        // Keeping the anchor makes this second move select the range.
        cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
        // textCursor() returned a copy, so the editor changes only here.
        multi_->setTextCursor(cursor);
        multi_->ensureCursorVisible();
    }
}

} // namespace ui
