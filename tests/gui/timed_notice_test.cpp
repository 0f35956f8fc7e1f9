// The real timed notice: its text, title, buttons, owner and timeout.
#include "app/running_program.h"
#include "qt/qt_desktop_services.h"
#include "test_support.h"
#include "ui/control_table.h"
#include "qt/main_window.h"
#include "ui/window_actions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    bool seen = false;
    QString text, title;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QWidget* parent = nullptr;
    bool modal = false;
};

// Looks at the notice once it is open, then optionally presses its OK button.
void inspectNoticeSoon(SeenBox& seen, bool pressOk) {
    QTimer::singleShot(100, [&seen, pressOk] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {true,          box->text(), box->windowTitle(), static_cast<int>(box->buttons().size()),
                box->icon(),   box->parentWidget(), box->isModal()};
        if (pressOk) QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
}

TEST(TimedNotice, ShowsPaddedMessageWithTitleAndOkOverTheActiveWindow) {
    QWidget owner;
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

    qtui::QtDesktopServices services;
    SeenBox seen;
    inspectNoticeSoon(seen, true);
    const int result = services.ShowTimedNotice("请输入旺旺号码");
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, " 请输入旺旺号码 ");
    EXPECT_EQ(seen.title, "提示");
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.parent, &owner);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(result, 0) << "OK pressed";
}

TEST(TimedNotice, ClosesByItselfAfterTheTimeout) {
    qtui::QtDesktopServices services;
    SeenBox seen;
    inspectNoticeSoon(seen, false);
    QElapsedTimer clock;
    clock.start();
    const int result = services.ShowTimedNotice("x", {.timeoutMs = 400});
    EXPECT_TRUE(seen.seen) << "the box was open while waiting";
    EXPECT_GE(clock.elapsed(), 390); // a precise timer, give or take a tick
    EXPECT_EQ(result, ui::kTimedOutResult - 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The program as start-up builds it, with the real desktop services, its
// account box empty.
class NoticeOverTheWindow : public testing::Test {
protected:
    void SetUp() override {
        program = app::startProgram(values, services, "http://closing.example");
        ASSERT_TRUE(program);
        window = program->window();
        ui::WindowEvents events = program->actions().events();
        events.canBeClosed = nullptr; // no browser from these tests
        window->setEvents(events);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        window->SetText(ui::names::kAccountBox, "");
    }
    void TearDown() override { delete window; }

    qtui::QtDesktopServices services;
    core::ProgramValues values{"h.example", snippets::ServiceProfile{}};
    std::unique_ptr<app::RunningProgram> program;
    QPointer<qtui::MainWindow> window;
};

TEST_F(NoticeOverTheWindow, EmptyAccountShowsItOverTheWindowAndTheActionGoesOnAfterwards) {
    window->SetText(ui::names::kCodeBox, "before");
    SeenBox seen;
    inspectNoticeSoon(seen, true);
    QTest::mouseClick(window->control(ui::names::kWebButton), Qt::LeftButton);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, " 请输入旺旺号码 ");
    EXPECT_EQ(seen.parent, window.data());
    EXPECT_EQ(window->GetText(ui::names::kCodeBox), "before");
}

TEST_F(NoticeOverTheWindow, TheWindowMayGoWhileItIsOpen) {
    // The desktop session ends while the notice is up: the window closes and
    // takes the notice with it; the action returns without touching either.
    bool ended = false;
    QTimer::singleShot(150, [&] { ended = window && window->endSession(); });
    QTest::mouseClick(window->control(ui::names::kWebButton), Qt::LeftButton);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 1000)) << "the window is destroyed";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
