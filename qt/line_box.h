// The single-line boxes: a line editor whose undo history stays small.
//
// The toolkit's line editor records one undo step per character inserted or
// removed, some 20 to 40 bytes each: every paste of a megabyte of text added
// tens of megabytes for good. Once the history covers more than a set number
// of characters it is dropped, the text, caret and selection staying as they
// are. The editor keeps the room its largest edit needed, so what stays is
// bounded by that edit instead of growing with every paste.
#pragma once

#include <QLineEdit>

namespace qtui {

// Characters inserted and removed that the undo history may cover: at most
// about a megabyte of records.
inline constexpr qsizetype kUndoCharacterLimit = 20000;

class LineBox : public QLineEdit {
public:
    explicit LineBox(const QString& text, QWidget* parent = nullptr);

    // Characters the undo history covers now (for tests).
    qsizetype undoCharacters() const { return undoCharacters_; }

private:
    void edited(const QString& text);
    void dropUndoHistory();

    QString previous_;
    qsizetype undoCharacters_ = 0;
};

} // namespace qtui
