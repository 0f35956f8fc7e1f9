// The main window on Qt: the 19 controls of ui/control_table.h as widgets,
// the control operations the actions use, and the events it raises. The
// keyboard and the focus cycle follow ui/window_keys.h.
#pragma once

#include "qt/edit_box.h"
#include "ui/main_window_base.h"
#include "ui/window_keys.h"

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

namespace qtui {

class PictureBox;

// Load, closing and the end of the session follow ui::MainWindowBase; a
// badge picture that cannot be read fails Load.
class MainWindow : public QWidget, public ui::MainWindowBase, private ui::KeyboardTarget {
public:
    MainWindow();
    ~MainWindow() override;

    // The control operations.
    std::string GetText(std::string_view box) const override;
    void SetText(std::string_view box, std::string_view text) override;
    bool IsChecked(std::string_view radio) const override;
    void SetFocus(std::string_view control) override;

    // The end of the desktop session: raises CanBeClosed; false refuses it,
    // anything else closes the window.
    bool endSession();

    // Where the pictures are read from (tests point it elsewhere).
    void setPictureRoot(QString root) { pictureRoot_ = std::move(root); }

    QWidget* control(std::string_view name) const;
    EditBox* editBox(std::string_view name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The toolkit's steps of Load (ui::MainWindowBase).
    bool exists() const override { return loaded_; }
    bool minimised() const override { return isMinimized(); }
    void restore() override { showNormal(); }
    void bringToFront() override;
    bool create() override;
    void showActivated() override;

    // The edit boxes' text and selection (ui::MainWindowBase).
    std::u16string boxUnits(std::string_view box) const override;
    void selectUnits(std::string_view box, ui::UnitRange range) override;

    void createControls();
    void takeBadgesForScreen();
    bool handleKey(QWidget* control, class QKeyEvent* key);
    static void showSelection(QPlainTextEdit* box, bool visible);
    // The keyboard's effects on the widgets (ui/window_keys.h).
    bool canFocus(const ui::ControlRow& row) const override;
    void focus(const ui::ControlRow& row, int step) override;
    void check(const ui::ControlRow& radio) override;
    void requestClose() override;

    bool loaded_ = false;
    bool iconRequested_ = false;
    double badgeRatio_ = 0; // the device pixel ratio the badges were picked for
    QString pictureRoot_ = QStringLiteral(":");
    std::map<std::string, QWidget*, std::less<>> controls_;
    std::map<std::string, std::unique_ptr<EditBox>, std::less<>> editBoxes_;
    std::vector<PictureBox*> pictureBoxes_; // in the order they were created
};

} // namespace qtui
