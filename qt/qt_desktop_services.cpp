#include "qt/qt_desktop_services.h"

#include "qt/text_bridge.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace qtui {

void QtDesktopServices::OpenWebAddress(std::string_view address) {
    // Returns at once; the browser starts by itself.
    QDesktopServices::openUrl(QUrl(qs(address), QUrl::TolerantMode));
}

int QtDesktopServices::ShowTimedNotice(std::string_view message, const ui::NoticeOptions& options) {
    QWidget* owner = QApplication::activeWindow();
    // On the heap: if the owner goes while the box is open (the desktop
    // session ends), it takes the box with it, and exec returns.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, qs(options.titleUtf8),
                                                qs(ui::noticeBoxText(message)),
                                                QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("timedNotice"));
    box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    QTimer* timeout = new QTimer(box);
    timeout->setSingleShot(true);
    timeout->setTimerType(Qt::PreciseTimer);
    QObject::connect(timeout, &QTimer::timeout, box, [box] { box->done(ui::kTimedOutResult); });
    timeout->start(options.timeoutMs);
    // exec runs the box's own modal loop; the owner takes no input meanwhile.
    const int result = box->exec();
    delete box;
    // The user's OK answers 0; a box closed otherwise answers its own result
    // less one, so the timeout's answer stays apart from it.
    return result == QMessageBox::Ok ? 0 : result - 1;
}

void QtDesktopServices::PutOnClipboard(std::string_view text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(qs(text));
}

void QtDesktopServices::ShowStartFailure(std::string_view title, std::string_view message) {
    QMessageBox::critical(nullptr, qs(title), qs(message));
}

} // namespace qtui
