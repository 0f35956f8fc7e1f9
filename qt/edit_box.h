// An edit box of the main window: a single-line or multi-line toolkit editor
// whose content is addressed as UTF-8 text, its selection in UTF-8 bytes.
#pragma once

#include "ui/edit_selection.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class QLineEdit;
class QWidget;

namespace qtui {

class CodeBox;

class EditBox {
public:
    explicit EditBox(QLineEdit* line);
    explicit EditBox(CodeBox* multi);

    QWidget* widget() const;
    std::string text() const;
    void setText(std::string_view text);

    // The stored selection start S and count C, and their application.
    void setSelectionStart(std::int32_t v);
    void setSelectedCount(std::int32_t v);
    std::int32_t selectionStart() const { return selection_.start(); }
    std::int32_t selectedCount() const { return selection_.count(); }

private:
    QString plain() const;
    void applySelection(const QString& text);

    QLineEdit* line_ = nullptr;
    CodeBox* multi_ = nullptr;
    ui::EditSelection selection_;
};

} // namespace qtui
