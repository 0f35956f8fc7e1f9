// MainWindow: the program's only window, its 19 controls addressed by name,
// the control operations the actions use, and the events it raises.
#pragma once

#include "textconv/text.h"
#include "ui/edit_box.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QRadioButton;
class QPushButton;

namespace ui {

class PictureBox;

// One action per event; an unbound event does nothing.
struct WindowEvents {
    std::function<void()> created;
    // No verdict (nullopt) or true lets the window close; false keeps it open.
    std::function<std::optional<bool>()> canBeClosed;
    std::map<std::string, std::function<void()>, std::less<>> clicked;
    std::map<std::string, std::function<void()>, std::less<>> gotFocus;
    std::map<std::string, std::function<void()>, std::less<>> lostFocus;
};

class MainWindow : public QWidget {
public:
    MainWindow();
    ~MainWindow() override;

    void setEvents(WindowEvents events) { events_ = std::move(events); }

    // Creates the window and its controls, raises Created and shows the window
    // activated; if it exists already, restores or activates it. False when a
    // control cannot be created (a picture that cannot be read counts).
    bool Load();

    // The control operations.
    textconv::Text GetText(std::string_view box) const;
    void SetText(std::string_view box, const textconv::Text& text);
    bool IsChecked(std::string_view radio) const;
    void SetFocus(std::string_view control);
    void SetSelectionStart(std::string_view box, std::int32_t v);
    void SetSelectedCount(std::string_view box, std::int32_t v);

    // The end of the desktop session: raises CanBeClosed; false refuses it,
    // anything else closes the window.
    bool sessionEnding();

    // Where the pictures are read from (tests point it elsewhere).
    void setPictureRoot(QString root) { pictureRoot_ = std::move(root); }

    QWidget* control(std::string_view name) const;
    EditBox* editBox(std::string_view name) const;
    const std::vector<QWidget*>& focusCycle() const { return focusCycle_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool createControls();
    bool handleKey(QWidget* control, class QKeyEvent* key);
    static void showSelection(QPlainTextEdit* box, bool visible);
    void moveFocus(QWidget* from, int step);
    void raiseEvent(const std::map<std::string, std::function<void()>, std::less<>>& events, QObject* control);
    std::optional<bool> raiseCanBeClosed();

    WindowEvents events_;
    bool loaded_ = false;
    bool closeApproved_ = false;
    bool iconRequested_ = false;
    QString pictureRoot_ = QStringLiteral(":");
    std::map<std::string, QWidget*, std::less<>> controls_;
    std::map<std::string, std::unique_ptr<EditBox>, std::less<>> editBoxes_;
    std::vector<QWidget*> focusCycle_;
    std::vector<PictureBox*> pictureBoxes_; // in the order they were created
};

} // namespace ui
