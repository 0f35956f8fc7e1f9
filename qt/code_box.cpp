#include "qt/code_box.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>

namespace qtui {

bool hasLongUnbrokenRun(QStringView text, qsizetype limit) {
    if (text.size() <= limit) return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.data(), text.size());
    qsizetype last = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        if (at - last > limit) return true;
        last = at;
    }
    return false;
}

namespace {

// The box's document layout: every paragraph a change touches keeps its
// glyphs from its first layout on when it is long, and lets them go when it
// is short again.
class CodeBoxLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int removed, int added) override {
        for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= from + added;
             block = block.next())
            block.layout()->setCacheEnabled(block.length() > kLongestUncachedParagraph);
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }
};

} // namespace

CodeBox::CodeBox(QWidget* parent) : QPlainTextEdit(parent) {
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new CodeBoxLayout(text));
    setDocument(text);
    // Snippets are code: no ligatures or kerning to work out, so the toolkit
    // may map characters to glyphs directly, several times faster on a long
    // snippet. Scripts that need shaping are shaped all the same.
    QFont plain = font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    setFont(plain);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // Typing, undo and anything else that changes the text: the document
    // reports the change before it lays the text out again.
    connect(document(), &QTextDocument::contentsChange, this, &CodeBox::contentsChanged);
}

void CodeBox::adaptWrapTo(QStringView text) {
    const auto mode = hasLongUnbrokenRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode) setWordWrapMode(mode);
}

QString CodeBox::text() const {
    QString raw = document()->toRawText();
    // Lines are paragraphs in the document.
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

void CodeBox::replaceText(const QString& text) {
    // Emptied first, so that changing the wrap mode lays out nothing: the old
    // content may be a long run that word-boundary wrapping would choke on.
    replacing_ = true;
    clear();
    adaptWrapTo(text);
    setPlainText(text);
    replacing_ = false;
}

void CodeBox::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText() && wordWrapMode() != QTextOption::WrapAnywhere) {
        const QString pasted = source->text();
        if (hasLongUnbrokenRun(pasted)) setWordWrapMode(QTextOption::WrapAnywhere);
    }
    QPlainTextEdit::insertFromMimeData(source);
}

QMimeData* CodeBox::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    // Positions in the document are positions in its raw text.
    QString text = document()->toRawText().mid(selection.selectionStart(),
                                               selection.selectionEnd() - selection.selectionStart());
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

void CodeBox::contentsChanged(int position, int, int added) {
    if (replacing_) return; // chosen already
    if (document()->characterCount() <= kLongestWordWrappedRun) {
        // Short again: word boundaries cost nothing here.
        if (wordWrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere)
            setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return;
    }
    if (wordWrapMode() == QTextOption::WrapAnywhere) return;
    // A long run can only have formed in the blocks the change touched.
    for (QTextBlock block = document()->findBlock(position); block.isValid(); block = block.next()) {
        if (hasLongUnbrokenRun(block.text())) {
            setWordWrapMode(QTextOption::WrapAnywhere);
            return;
        }
        if (block.position() + block.length() > position + added) break;
    }
}

} // namespace qtui
