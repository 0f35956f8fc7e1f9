#include "qt/main_window.h"

#include "qt/code_box.h"
#include "qt/line_box.h"
#include "qt/picture_box.h"
#include "qt/text_bridge.h"
#include "ui/control_table.h"
#include "ui/window_keys.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <future>
#include <limits>

namespace qtui {
namespace {

using ui::ControlKind;
using ui::kControls;
namespace names = ui::names;

using Badges = std::vector<std::vector<PictureFrame>>;

// The badge pictures for a screen's device pixel ratio, in the order the
// window creates its picture boxes (bottom row of the table first).
Badges decodeBadges(const QString& root, double ratio) {
    Badges badges;
    for (auto row = kControls.rbegin(); row != kControls.rend(); ++row)
        if (row->kind == ControlKind::PicBox)
            badges.push_back(decodeBadge(root + QStringLiteral("/assets/"), row->text, ratio));
    return badges;
}

// Screen readers take the window for a frame and a badge for a picture; the
// toolkit's guess for a plain widget would be a nameless filler.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<MainWindow*>(object)) return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* picture = dynamic_cast<PictureBox*>(object)) return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

} // namespace

MainWindow::MainWindow() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    static const bool accessibleRolesKnown = (QAccessible::installFactory(accessibleFor), true);
    (void)accessibleRolesKnown;
}

// Each picture box stops its animation as it goes.
MainWindow::~MainWindow() = default;

void MainWindow::bringToFront() {
    activateWindow();
    QWidget::raise();
}

bool MainWindow::create() {
    // The badges are decoded on a helper thread while the captions load their
    // fonts here; the first frame needs both. The window opens on the primary
    // screen, and takes other badges should it move to a screen of another
    // ratio (takeBadgesForScreen).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    std::future<Badges> decoded = std::async(std::launch::async, decodeBadges, pictureRoot_, ratio);
    setWindowTitle(qs(ui::kWindowTitle));
    setAccessibleName(windowTitle());
    // Fixed frame with system menu, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::kClientWidth, ui::kClientHeight);
    if (screen) {
        const QRect area = screen->geometry();
        const ui::Origin origin = ui::centredOrigin(area.x(), area.y(), area.width(), area.height());
        move(origin.x, origin.y);
    }
    createControls();
    // A badge picture that cannot be read fails the window.
    Badges badges = decoded.get();
    for (std::size_t i = 0; i < pictureBoxes_.size(); ++i)
        if (!pictureBoxes_[i]->setFrames(std::move(badges.at(i)))) return false;
    badgeRatio_ = ratio;
    loaded_ = true;
    return true;
}

bool MainWindow::event(QEvent* event) {
    // On a screen of another ratio the badges are picked again, as the Win32
    // window does when its DPI changes.
    const bool ratioMayChange = event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                                || event->type() == QEvent::DevicePixelRatioChange
#endif
        ;
    if (ratioMayChange && loaded_) takeBadgesForScreen();
    return QWidget::event(event);
}

void MainWindow::takeBadgesForScreen() {
    const double ratio = devicePixelRatio();
    if (ratio == badgeRatio_) return;
    badgeRatio_ = ratio;
    // A badge that cannot be read for the new screen keeps the one it shows.
    Badges badges = decodeBadges(pictureRoot_, ratio);
    for (std::size_t i = 0; i < pictureBoxes_.size(); ++i)
        if (!badges.at(i).empty()) pictureBoxes_[i]->setFrames(std::move(badges[i]));
}

void MainWindow::showActivated() {
    show();
    activateWindow();
    // Activation puts the focus on the first control of the cycle.
    control(ui::focusCycle().front()->name)->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (iconRequested_) return;
    iconRequested_ = true;
    // The icon is not part of the window's first frame: it is read once that
    // frame is out, so decoding its eight images does not hold the window back.
    QTimer::singleShot(0, this,
                       [this] { setWindowIcon(QIcon(pictureRoot_ + QStringLiteral("/assets/zembrolt.ico"))); });
}

void MainWindow::createControls() {
    // Later children lie on top, so build from the bottom row of the table up.
    // A widget that cannot be made throws (std::bad_alloc): nothing here fails quietly.
    pictureBoxes_.clear();
    for (auto row = kControls.rbegin(); row != kControls.rend(); ++row) {
        const QString text = qs(row->text);
        QWidget* w = nullptr;
        switch (row->kind) {
        case ControlKind::Button: {
            auto* b = new QPushButton(text, this);
            b->setAutoDefault(false);
            b->setDefault(false);
            connect(b, &QPushButton::clicked, this, [this, b] { ui::raiseEvent(events().clicked, b->objectName().toStdString()); });
            w = b;
            break;
        }
        case ControlKind::EditBox: {
            if (row->name == names::kCodeBox) {
                auto* e = new CodeBox(this);
                showSelection(e, false);
                editBoxes_.emplace(std::string(row->name), std::make_unique<EditBox>(e));
                w = e;
            } else {
                auto* e = new LineBox(text, this);
                e->setAlignment(Qt::AlignCenter);
                e->setCursorPosition(0);
                editBoxes_.emplace(std::string(row->name), std::make_unique<EditBox>(e));
                w = e;
            }
            break;
        }
        case ControlKind::Label: {
            auto* l = new QLabel(text, this);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            l->setWordWrap(false);
            w = l;
            break;
        }
        case ControlKind::PicBox: {
            // Its picture comes with the others once the controls stand.
            auto* p = new PictureBox(this);
            pictureBoxes_.push_back(p);
            w = p;
            break;
        }
        case ControlKind::RadioBox: {
            auto* r = new QRadioButton(text, this);
            r->setChecked(row->name == ui::kInitiallyChecked);
            w = r;
            break;
        }
        }
        w->setObjectName(qs(row->name));
        w->setGeometry(row->left, row->top, row->width, row->height);
        w->setAccessibleName(qs(row->accessibleName));
        controls_.emplace(std::string(row->name), w);
        if (row->focus > 0) {
            w->setFocusPolicy(Qt::StrongFocus);
            w->installEventFilter(this);
        } else {
            w->setFocusPolicy(Qt::NoFocus);
        }
    }
    const auto& cycle = ui::focusCycle();
    for (std::size_t i = 1; i < cycle.size(); ++i) setTabOrder(control(cycle[i - 1]->name), control(cycle[i]->name));
}

QWidget* MainWindow::control(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

EditBox* MainWindow::editBox(std::string_view name) const {
    auto it = editBoxes_.find(name);
    return it == editBoxes_.end() ? nullptr : it->second.get();
}

std::string MainWindow::GetText(std::string_view box) const {
    const EditBox* e = editBox(box);
    return e ? e->text() : std::string();
}

void MainWindow::SetText(std::string_view box, std::string_view text) {
    if (EditBox* e = editBox(box)) e->setText(text);
}

bool MainWindow::IsChecked(std::string_view radio) const {
    const auto* r = qobject_cast<const QRadioButton*>(control(radio));
    return r && r->isChecked();
}

void MainWindow::SetFocus(std::string_view name) {
    // The toolkit sends the old control's focus-out and this one's focus-in
    // before setFocus returns, which raises LostFocus and GotFocus in order.
    if (QWidget* w = control(name)) w->setFocus(Qt::OtherFocusReason);
}

std::u16string MainWindow::boxUnits(std::string_view box) const {
    const EditBox* e = editBox(box);
    return e ? e->units() : std::u16string();
}

void MainWindow::selectUnits(std::string_view box, ui::UnitRange range) {
    if (EditBox* e = editBox(box)) e->select(range);
}

bool MainWindow::endSession() {
    if (!sessionEnding()) return false;
    close();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeRequested()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A context menu takes the keyboard only for a moment: the box keeps
        // its focus as far as the user is concerned.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
        const bool in = event->type() == QEvent::FocusIn;
        if (auto* code = qobject_cast<QPlainTextEdit*>(watched)) showSelection(code, in);
        ui::raiseEvent(in ? events().gotFocus : events().lostFocus, watched->objectName().toStdString());
        break;
    }
    case QEvent::KeyPress:
        if (handleKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

ui::Key keyOf(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return ui::Key::Tab;
    case Qt::Key_Escape:
        return ui::Key::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ui::Key::Enter;
    case Qt::Key_F1:
        return ui::Key::F1;
    case Qt::Key_Left:
        return ui::Key::Left;
    case Qt::Key_Up:
        return ui::Key::Up;
    case Qt::Key_Right:
        return ui::Key::Right;
    case Qt::Key_Down:
        return ui::Key::Down;
    default:
        return ui::Key::Other;
    }
}

} // namespace

bool MainWindow::handleKey(QWidget* control, QKeyEvent* key) {
    const ui::ControlRow* row = ui::controlNamed(control->objectName().toStdString());
    if (!row) return false;
    const auto mods = key->modifiers();
    // Qt reports Shift+Tab as Backtab, with or without the Shift it came with.
    const ui::Modifiers modifiers{(mods & Qt::ControlModifier) != 0,
                                  (mods & Qt::ShiftModifier) != 0 || key->key() == Qt::Key_Backtab,
                                  (mods & Qt::AltModifier) != 0};
    return ui::pressKey(keyOf(key), modifiers, *row, *this);
}

bool MainWindow::canFocus(const ui::ControlRow& row) const {
    const QWidget* w = control(row.name);
    return w && w->isVisible() && w->isEnabled();
}

void MainWindow::focus(const ui::ControlRow& row, int step) {
    if (QWidget* w = control(row.name))
        w->setFocus(step > 0 ? Qt::TabFocusReason : step < 0 ? Qt::BacktabFocusReason : Qt::OtherFocusReason);
}

void MainWindow::check(const ui::ControlRow& radio) {
    // The two are exclusive: checking one unchecks the other.
    if (auto* r = qobject_cast<QRadioButton*>(control(radio.name))) r->setChecked(true);
}

void MainWindow::requestClose() { close(); }

void MainWindow::showSelection(QPlainTextEdit* box, bool visible) {
    // The selection stays, but is drawn only while the box has the focus.
    QPalette palette = box->palette();
    const QPalette standard = QApplication::palette(box);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         visible ? standard.color(group, QPalette::Highlight) : palette.color(group, QPalette::Base));
        palette.setColor(group, QPalette::HighlightedText,
                         visible ? standard.color(group, QPalette::HighlightedText)
                                 : palette.color(group, QPalette::Text));
    }
    box->setPalette(palette);
}

bool MainWindow::focusNextPrevChild(bool next) {
    const QWidget* from = focusWidget();
    ui::moveFocus(from ? from->objectName().toStdString() : std::string(), next ? 1 : -1, *this);
    return true;
}

} // namespace qtui
