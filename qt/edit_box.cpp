/*
 * Puts one interface over two kinds of editor: each call tests line_ and otherwise uses multi_, so
 * the pointer given to the constructor must not be null. Reads go through plain(), and nothing is
 * cached. The editors are borrowed, never deleted here, and must outlive this object.
 */
#include "qt/edit_box.h"

#include "qt/code_box.h"
#include "qt/text_bridge.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace qtui {

EditBox::EditBox(QLineEdit* line) : line_(line) {}
EditBox::EditBox(CodeBox* multi) : multi_(multi) {}

QWidget* EditBox::widget() const {
    return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(multi_);
}

QString EditBox::plain() const { return line_ ? line_->text() : multi_->text(); }

std::string EditBox::text() const { return utf8Of(plain()); }

void EditBox::setText(std::string_view text) {
    const QString s = qs(text);
    if (line_) {
        // As with any replaced content, the caret goes back to the start.
        line_->setText(s);
        line_->setCursorPosition(0);
    } else {
        multi_->replaceText(s);
    }
}

// The returned string owns its units, so it outlives the temporary from plain().
std::u16string EditBox::units() const { return std::u16string(unitsOf(plain())); }

void EditBox::select(ui::UnitRange range) {
    const auto from = static_cast<qsizetype>(range.from);
    const auto to = static_cast<qsizetype>(range.to);
    if (line_) {
        // Selecting forward leaves the caret at the end and scrolls it into view.
        line_->setSelection(static_cast<int>(from), static_cast<int>(to - from));
        // An empty range selects nothing, so the caret is placed explicitly: [4, 4) puts it at 4.
        if (from == to) line_->setCursorPosition(static_cast<int>(to));
    } else {
        QTextCursor cursor = multi_->textCursor();
        cursor.setPosition(static_cast<int>(from));
        cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
        // textCursor() gave a copy, so the selection takes effect only here.
        multi_->setTextCursor(cursor);
        multi_->ensureCursorVisible();
    }
}

} // namespace qtui
