// An edit box of the main window: a single-line or multi-line toolkit editor
// whose content is addressed as UTF-8 text, its selection in the toolkit's
// UTF-16 units (ui::MainWindowBase maps the operations' UTF-8 bytes to them).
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

    std::u16string units() const;
    // Selects the units [from, to), the caret at `to`, scrolled into view.
    void select(ui::UnitRange range);

private:
    QString plain() const;

    QLineEdit* line_ = nullptr;
    CodeBox* multi_ = nullptr;
};

} // namespace qtui
