// The code box: a multi-line plain-text editor whose long lines wrap at the
// box's width, at word boundaries where the text has them.
//
// Wrapping at word boundaries costs the toolkit time quadratic in the length
// of a run that offers no break (a percent-encoded account of a million
// characters froze the window for minutes). Text holding such a run wraps
// anywhere instead, which the toolkit lays out in linear time; ordinary
// snippets keep their word-boundary wrapping.
//
// Any question about a position in a paragraph (where the caret stands, where
// a selection ends) makes the toolkit work out the whole paragraph again
// unless its layout keeps its glyphs, and each paint lets them go: for a
// snippet of megabytes every blink of the caret took half a second of work,
// and showing and copying it several seconds. Long paragraphs keep their
// glyphs for as long as they are in the box, at about 30 bytes a character.
#pragma once

#include <QPlainTextEdit>
#include <QStringView>

namespace qtui {

// Runs longer than this many characters without a line-break opportunity
// make the box wrap anywhere. A snippet's address for an account of 100
// Chinese characters is such a run of about 1000.
inline constexpr qsizetype kLongestWordWrappedRun = 1000;

// Paragraphs longer than this many characters keep their glyphs as above.
inline constexpr int kLongestUncachedParagraph = 100000;

// True when `text` has a run of more than `limit` characters in which the
// Unicode line-breaking rules allow no break.
bool hasLongUnbrokenRun(QStringView text, qsizetype limit = kLongestWordWrappedRun);

class CodeBox : public QPlainTextEdit {
public:
    explicit CodeBox(QWidget* parent = nullptr);

    // Replaces the whole content, choosing the wrap mode before the toolkit
    // lays the text out.
    void replaceText(const QString& text);
    // The whole content, every character as it stands: the toolkit's own
    // plain text turns no-break spaces into spaces.
    QString text() const;

protected:
    // Pasted and dropped text: the same choice, before it goes in.
    void insertFromMimeData(const QMimeData* source) override;
    // Copied and dragged text: the selection as plain text only, every
    // character as it stands. The toolkit's own copy also offers HTML and an
    // OpenDocument version, which it writes out whole before it hands over
    // even the plain text: for a snippet of megabytes a reader of the
    // clipboard waited minutes. Its plain text also turns no-break spaces
    // into spaces.
    QMimeData* createMimeDataFromSelection() const override;

private:
    void adaptWrapTo(QStringView text);
    void contentsChanged(int position, int removed, int added);

    bool replacing_ = false;
};

} // namespace qtui
