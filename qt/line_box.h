// The single-line boxes: a line editor whose undo history stays small, and
// whose caret stops blinking in a line too long to draw twice a second.
//
// The toolkit's line editor records one undo step per character inserted or
// removed, some 20 to 40 bytes each: every paste of a megabyte of text added
// tens of megabytes for good. Once the history covers more than a set number
// of characters it is dropped, the text, caret and selection staying as they
// are. The editor keeps the room its largest edit needed, so what stays is
// bounded by that edit instead of growing with every paste.
//
// Each blink of the caret draws the line again, and the toolkit lays a line
// out anew for every drawing: a megabyte sitting in a focused box kept half
// a processor busy doing nothing. A box holding more than a set number of
// characters shows a steady caret while it has the focus, as editors that
// stop blinking after a while do.
#pragma once

#include <QLineEdit>

namespace qtui {

// Characters inserted and removed that the undo history may cover: at most
// about a megabyte of records.
inline constexpr qsizetype kUndoCharacterLimit = 20000;

// Lines longer than this many characters get a steady caret: drawing one
// takes about a millisecond.
inline constexpr qsizetype kLongestBlinkingLine = 2000;

class LineBox : public QLineEdit {
public:
    explicit LineBox(const QString& text, QWidget* parent = nullptr);
    ~LineBox() override;

    // Characters the undo history covers now (for tests).
    qsizetype undoCharacters() const { return undoCharacters_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void edited(const QString& text);
    void dropUndoHistory();
    void updateBlinking();

    QString previous_;
    qsizetype undoCharacters_ = 0;
};

} // namespace qtui
