// An edit box of the main window: a single-line or multi-line toolkit editor
// whose content and selection are addressed in code page 936 bytes.
#pragma once

#include "textconv/text.h"

#include <QString>

#include <cstdint>

class QLineEdit;
class QWidget;

namespace ui {

class CodeBox;

// unitIndexForByte (ui/byte_positions.h) on the toolkit's string.
qsizetype positionForByte(const QString& s, std::int64_t bytes);

class EditBox {
public:
    explicit EditBox(QLineEdit* line);
    explicit EditBox(CodeBox* multi);

    QWidget* widget() const;
    textconv::Text text() const;
    void setText(const textconv::Text& text);

    // The stored selection start S and count C, and their application.
    void setSelectionStart(std::int32_t v);
    void setSelectedCount(std::int32_t v);
    std::int32_t selectionStart() const { return start_; }
    std::int32_t selectedCount() const { return count_; }

private:
    QString plain() const;
    void applySelection();

    QLineEdit* line_ = nullptr;
    CodeBox* multi_ = nullptr;
    std::int32_t start_ = 0;
    std::int32_t count_ = 0;
};

} // namespace ui
