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

QString EditBox::plain() const { return line_ ? line_->text() : multi_->toPlainText(); }

textconv::Text EditBox::text() const { return fromQString(plain()); }

void EditBox::setText(const textconv::Text& text) {
    const QString s = toQString(text);
    if (line_) {
        // As with any replaced content, the caret goes back to the start.
        line_->setText(s);
        line_->setCursorPosition(0);
    } else {
        multi_->replaceText(s);
    }
}

void EditBox::setSelectionStart(std::int32_t v) {
    selection_.setStart(v, [this] { return static_cast<std::int64_t>(text().size()); });
    applySelection();
}

void EditBox::setSelectedCount(std::int32_t v) {
    selection_.setCount(v, [this] { return static_cast<std::int64_t>(text().size()); });
    applySelection();
}

void EditBox::applySelection() {
    const QString s = plain();
    const ui::UnitRange range =
        selection_.units(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())));
    const auto from = static_cast<qsizetype>(range.from);
    const auto to = static_cast<qsizetype>(range.to);
    if (line_) {
        // Selecting forward leaves the caret at the end and scrolls it into view.
        line_->setSelection(static_cast<int>(from), static_cast<int>(to - from));
        if (from == to) line_->setCursorPosition(static_cast<int>(to));
    } else {
        QTextCursor cursor = multi_->textCursor();
        cursor.setPosition(static_cast<int>(from));
        cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
        multi_->setTextCursor(cursor);
        multi_->ensureCursorVisible();
    }
}

} // namespace qtui
