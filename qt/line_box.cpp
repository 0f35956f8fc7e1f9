#include "qt/line_box.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>
#include <limits>
#include <utility>

namespace qtui {
namespace {

// Typing and short pastes, counted exactly.
constexpr qsizetype kSmallEdit = 1000;

// The caret's flash time is the application's: the focused box sets it, and
// no other box has the focus meanwhile. The desktop's own value is kept
// while a steady caret stands in for it.
int desktopFlashTime = -1;

void setSteadyCaret(bool steady) {
    QStyleHints* hints = QGuiApplication::styleHints();
    if (steady && desktopFlashTime < 0) {
        desktopFlashTime = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else if (!steady && desktopFlashTime >= 0) {
        hints->setCursorFlashTime(std::exchange(desktopFlashTime, -1));
    }
}

} // namespace

LineBox::LineBox(const QString& text, QWidget* parent) : QLineEdit(text, parent), previous_(text) {
    // No limit on the text length.
    setMaxLength(std::numeric_limits<int>::max());
    // Accounts and hover texts need no ligatures or kerning: the toolkit maps
    // characters to glyphs directly, several times faster on a long paste.
    // Scripts that need shaping are shaped all the same.
    QFont plain = font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    setFont(plain);
    // Changes made through setText clear the history themselves.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (!isUndoAvailable() && !isRedoAvailable()) {
            previous_ = now;
            undoCharacters_ = 0;
        }
    });
    connect(this, &QLineEdit::textEdited, this, &LineBox::edited);
    connect(this, &QLineEdit::textChanged, this, &LineBox::updateBlinking);
}

void LineBox::focusInEvent(QFocusEvent* event) {
    updateBlinking();
    QLineEdit::focusInEvent(event);
}

void LineBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    setSteadyCaret(false);
}

LineBox::~LineBox() {
    if (hasFocus()) setSteadyCaret(false);
}

void LineBox::updateBlinking() {
    if (hasFocus()) setSteadyCaret(text().size() > kLongestBlinkingLine);
}

void LineBox::edited(const QString& text) {
    // What the edit replaced: the text between the common start and end.
    const qsizetype shorter = std::min(previous_.size(), text.size());
    qsizetype head = 0;
    while (head < shorter && previous_.at(head) == text.at(head)) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && previous_.at(previous_.size() - 1 - tail) == text.at(text.size() - 1 - tail))
        ++tail;
    const qsizetype changed = (previous_.size() - head - tail) + (text.size() - head - tail);
    // A large edit may have replaced a selection whose start happened to
    // match the new text: count the most it can have recorded.
    undoCharacters_ += changed > kSmallEdit ? previous_.size() + text.size() : changed;
    previous_ = text;
    if (undoCharacters_ > kUndoCharacterLimit) dropUndoHistory();
}

void LineBox::dropUndoHistory() {
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = static_cast<int>(selectedText().size());
    // Setting the text clears the history; the signals see nothing new.
    const bool blocked = blockSignals(true);
    setText(previous_);
    blockSignals(blocked);
    undoCharacters_ = 0;
    if (start < 0) {
        setCursorPosition(cursor);
    } else if (cursor == start) {
        setSelection(start + length, -length); // the caret at the selection's start
    } else {
        setSelection(start, length);
    }
}

} // namespace qtui
