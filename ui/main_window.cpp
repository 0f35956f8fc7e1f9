#include "ui/main_window.h"

#include "ui/code_box.h"
#include "ui/control_table.h"
#include "ui/line_box.h"
#include "ui/picture_box.h"
#include "desktop/text_bridge.h"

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

namespace ui {
namespace {

using Badges = std::vector<std::vector<PictureFrame>>;

// The badge pictures for the screen's device pixel ratio, in the order the
// window creates its picture boxes (bottom row of the table first).
Badges decodeBadges(const QString& root, double ratio) {
    Badges badges;
    for (auto row = kControls.rbegin(); row != kControls.rend(); ++row)
        if (row->kind == ControlKind::PicBox)
            badges.push_back(decodePicture(root + desktop::qs(picturePathFor(row->text, ratio)).mid(1)));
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

bool MainWindow::Load() {
    if (loaded_) {
        if (isMinimized()) {
            showNormal();
        } else {
            activateWindow();
            QWidget::raise();
        }
        return true;
    }

    // The badges are decoded on a helper thread while the captions load their
    // fonts here; the first frame needs both.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    std::future<Badges> decoded = std::async(std::launch::async, decodeBadges, pictureRoot_, ratio);
    setWindowTitle(desktop::qs(kWindowTitle));
    setAccessibleName(windowTitle());
    // Fixed frame with system menu, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    if (screen) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - kOuterWidth) / 2, area.y() + (area.height() - kOuterHeight) / 2);
    }
    const bool created = createControls();
    Badges badges = decoded.get();
    if (!created) return false;
    // A picture that cannot be read fails the window like a control that cannot be created.
    for (std::size_t i = 0; i < pictureBoxes_.size(); ++i)
        if (!pictureBoxes_[i]->setFrames(std::move(badges.at(i)))) return false;
    loaded_ = true;

    if (events_.created) events_.created();
    show();
    activateWindow();
    // Activation puts the focus on the first control of the cycle.
    focusCycle_.front()->setFocus(Qt::ActiveWindowFocusReason);
    return true;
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

bool MainWindow::createControls() {
    // Later children lie on top, so build from the bottom row of the table up.
    std::vector<std::pair<int, QWidget*>> focusable;
    pictureBoxes_.clear();
    for (auto row = kControls.rbegin(); row != kControls.rend(); ++row) {
        const QString text = desktop::qs(row->text);
        QWidget* w = nullptr;
        switch (row->kind) {
        case ControlKind::Button: {
            auto* b = new QPushButton(text, this);
            b->setAutoDefault(false);
            b->setDefault(false);
            connect(b, &QPushButton::clicked, this, [this, b] { raiseEvent(events_.clicked, b); });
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
            r->setChecked(row->name == names::kStyle1Radio);
            w = r;
            break;
        }
        }
        w->setObjectName(desktop::qs(row->name));
        w->setGeometry(row->left, row->top, row->width, row->height);
        w->setAccessibleName(desktop::qs(row->accessibleName));
        controls_.emplace(std::string(row->name), w);
        if (row->focus > 0) {
            w->setFocusPolicy(Qt::StrongFocus);
            w->installEventFilter(this);
            focusable.emplace_back(row->focus, w);
        } else {
            w->setFocusPolicy(Qt::NoFocus);
        }
    }
    std::sort(focusable.begin(), focusable.end());
    for (const auto& [order, w] : focusable) focusCycle_.push_back(w);
    for (std::size_t i = 1; i < focusCycle_.size(); ++i) setTabOrder(focusCycle_[i - 1], focusCycle_[i]);
    return true;
}

QWidget* MainWindow::control(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

EditBox* MainWindow::editBox(std::string_view name) const {
    auto it = editBoxes_.find(name);
    return it == editBoxes_.end() ? nullptr : it->second.get();
}

textconv::Text MainWindow::GetText(std::string_view box) const {
    const EditBox* e = editBox(box);
    return e ? e->text() : textconv::Text();
}

void MainWindow::SetText(std::string_view box, const textconv::Text& text) {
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

void MainWindow::SetSelectionStart(std::string_view box, std::int32_t v) {
    if (EditBox* e = editBox(box)) e->setSelectionStart(v);
}

void MainWindow::SetSelectedCount(std::string_view box, std::int32_t v) {
    if (EditBox* e = editBox(box)) e->setSelectedCount(v);
}

std::optional<bool> MainWindow::raiseCanBeClosed() {
    return events_.canBeClosed ? events_.canBeClosed() : std::nullopt;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeApproved_) {
        event->accept();
        return;
    }
    const std::optional<bool> verdict = raiseCanBeClosed();
    if (verdict == false) {
        event->ignore();
    } else {
        event->accept();
    }
}

bool MainWindow::sessionEnding() {
    if (raiseCanBeClosed() == false) return false;
    closeApproved_ = true;
    close();
    return true;
}

void MainWindow::raiseEvent(const std::map<std::string, std::function<void()>, std::less<>>& events,
                       QObject* control) {
    auto it = events.find(control->objectName().toStdString());
    if (it != events.end() && it->second) it->second();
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
        raiseEvent(in ? events_.gotFocus : events_.lostFocus, watched);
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

bool MainWindow::handleKey(QWidget* control, QKeyEvent* key) {
    const auto modifiers = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    switch (key->key()) {
    case Qt::Key_Tab:
        moveFocus(control, (modifiers & Qt::ShiftModifier) ? -1 : 1);
        return true;
    case Qt::Key_Backtab:
        moveFocus(control, -1);
        return true;
    case Qt::Key_Escape:
        if (modifiers != Qt::NoModifier) return false;
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only the code box takes Enter: it starts a new line there.
        return control != this->control(names::kCodeBox);
    case Qt::Key_F1:
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        // Push buttons ignore arrows; the toolkit would move the focus with them.
        if (qobject_cast<QPushButton*>(control)) return true;
        auto* radio = qobject_cast<QRadioButton*>(control);
        if (!radio) return false;
        // Arrows walk the radio buttons in focus order, wrapping around,
        // checking the one they land on.
        std::vector<QRadioButton*> radios;
        for (QWidget* w : focusCycle_)
            if (auto* r = qobject_cast<QRadioButton*>(w)) radios.push_back(r);
        const auto at = std::find(radios.begin(), radios.end(), radio) - radios.begin();
        const bool back = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up;
        const auto n = static_cast<std::ptrdiff_t>(radios.size());
        QRadioButton* target = radios[static_cast<std::size_t>((at + (back ? n - 1 : 1)) % n)];
        target->setChecked(true);
        target->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default:
        return false;
    }
}

void MainWindow::moveFocus(QWidget* from, int step) {
    const auto n = static_cast<int>(focusCycle_.size());
    int at = static_cast<int>(std::find(focusCycle_.begin(), focusCycle_.end(), from) - focusCycle_.begin());
    if (at == n) at = step > 0 ? -1 : 0;
    for (int tries = 0; tries < n; ++tries) {
        at = ((at + step) % n + n) % n;
        QWidget* w = focusCycle_[static_cast<std::size_t>(at)];
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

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
    moveFocus(focusWidget(), next ? 1 : -1);
    return true;
}

} // namespace ui
