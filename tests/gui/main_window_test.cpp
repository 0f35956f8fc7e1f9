// The main window driven with simulated mouse and keys on the offscreen platform.
#include "app/running_program.h"
#include "core/program_texts.h"
#include "beyond_code_page.h"
#include "recording_desktop.h"
#include "snippet_reading.h"
#include "snippet_corpus.h"
#include "test_support.h"
#include "ui/control_table.h"
#include "qt/main_window.h"
#include "qt/picture_box.h"
#include "qt/text_bridge.h"
#include "ui/window_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testsupport;
using qtui::qs;
namespace names = ui::names;

// Runs the program's own start-up against a recording desktop and drives the resulting window as a
// user would, with clicks and keys sent to its controls. The fixture starts the program afresh for
// each test, waits until the window is active so that keys have a focused control to go to, and
// closes the window afterwards. Tests look for the outcome in the controls themselves, on the
// clipboard, and in the lists of opened addresses and notices that the desktop keeps. The values
// handed to start-up stay shared with the running program, which lets a test change the service
// profile between clicks.
constexpr const char* kClosingPage = "http://closing.example";


class MainWindowTest : public testing::Test {
protected:
    // The program as start-up builds it, with the recording desktop.
    void SetUp() override {
        program = app::startProgram(values, desktop, kClosingPage);
        ASSERT_TRUE(program);
        window = program->window();
        actions = &program->actions();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override {
        // The window may already be gone, as after the Escape test; the QPointer is then null, and
        // both this block and the delete below do nothing. Emptying the events first removes a
        // test's own verdict, which could refuse the close, and keeps the closing page from being
        // opened.
        if (window) {
            window->setEvents({}); // close without the closing action
            window->close();
        }
        QApplication::processEvents();
        delete window; // still there if a test kept it open
    }

    QWidget* control(std::string_view name) const { return window->control(name); }
    QString focusedName() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    void click(std::string_view name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    // Keys go to whatever control has the focus at that moment, so a test that tabs or clicks
    // first also chooses the target of its next key.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    QString plain(std::string_view name) const { return qs(window->GetText(name)); }

    // Declared before the program, which goes on using both this and the desktop while it runs;
    // members are destroyed in reverse order, so the program goes first.
    core::ProgramValues values{"h.example", snippets::ServiceProfile{}};
    RecordingDesktop desktop;
    std::unique_ptr<app::RunningProgram> program;
    QPointer<qtui::MainWindow> window;
    ui::WindowActions* actions = nullptr;
};

TEST_F(MainWindowTest, StartsWithStyleOneCheckedAndFocusedAndHintsInPlace) {
    EXPECT_EQ(window->windowTitle(), "Zembrolt");
    EXPECT_EQ(window->size(), QSize(ui::kClientWidth, ui::kClientHeight));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(focusedName(), qs(names::kStyle1Radio));
    EXPECT_TRUE(window->IsChecked(names::kStyle1Radio));
    EXPECT_FALSE(window->IsChecked(names::kStyle2Radio));
    EXPECT_EQ(plain(names::kAccountBox), "我们");
    EXPECT_EQ(plain(names::kHoverBox), "点击这里给我发消息");
    EXPECT_EQ(plain(names::kCodeBox), "");
}

TEST_F(MainWindowTest, IsCentredOnTheScreenByItsOuterSize) {
    const QRect screen = window->screen()->geometry();
    EXPECT_EQ(window->pos(), QPoint(screen.x() + (screen.width() - ui::kOuterWidth) / 2,
                                    screen.y() + (screen.height() - ui::kOuterHeight) / 2));
}

TEST_F(MainWindowTest, ControlsFollowTheTableInPlaceTextAndStacking) {
    QWidget* previous = nullptr;
    for (const auto& row : ui::kControls) {
        QWidget* w = control(row.name);
        ASSERT_NE(w, nullptr) << row.name;
        EXPECT_EQ(w->objectName(), qs(row.name));
        EXPECT_EQ(w->geometry(), QRect(row.left, row.top, row.width, row.height)) << row.name;
        EXPECT_TRUE(w->isVisible() && w->isEnabled()) << row.name;
        EXPECT_EQ(w->accessibleName(), qs(row.accessibleName)) << row.name;
        EXPECT_TRUE(window->rect().contains(w->geometry())) << row.name << " is cut by the client area";
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->text(), qs(row.text));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(l->text(), qs(row.text));
        }
        // Rows earlier in the table lie on top of later ones.
        if (previous) {
            // Qt paints children in list order, the later over the earlier, so a row that lies on
            // top must have the larger index. Comparing each row with the one before it is enough,
            // as the order carries over from neighbour to neighbour.
            const auto& kids = window->children();
            EXPECT_GT(kids.indexOf(previous), kids.indexOf(w)) << row.name;
        }
        previous = w;
    }
    EXPECT_EQ(control(names::kStyle2Radio)->property("text").toString(), "风格二");
}

TEST_F(MainWindowTest, TabCyclesForwardAndBackWithWrap) {
    const std::vector<std::string_view> cycle = {names::kStyle1Radio, names::kStyle2Radio, names::kAccountBox,
                                                 names::kHoverBox,    names::kCodeBox,     names::kWebButton,
                                                 names::kForumButton, names::kCopyButton,  names::kChatButton};
    // The focus starts on the first entry, so the first Tab leads to index 1 and the ninth to 9 %
    // 9 = 0, the wrap. The loop below then walks from index 8 down to 0, since i is lowered before
    // the body uses it.
    for (std::size_t i = 1; i <= cycle.size(); ++i) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focusedName(), qs(cycle[i % cycle.size()])) << "after tab " << i;
    }
    for (std::size_t i = cycle.size(); i-- > 0;) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusedName(), qs(cycle[i])) << "after back tab to " << i;
    }
    EXPECT_EQ(focusedName(), qs(names::kStyle1Radio));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), qs(names::kChatButton));
}

TEST_F(MainWindowTest, TabInTheCodeBoxMovesOnAndInsertsNothing) {
    window->SetFocus(names::kCodeBox);
    QTest::keyClicks(control(names::kCodeBox), "ab");
    // A plain text edit would by default put a tab character into the text here.
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), qs(names::kWebButton));
    EXPECT_EQ(plain(names::kCodeBox), "ab");
}

TEST_F(MainWindowTest, ArrowsOnRadioButtonsCheckAndFocusWithWrap) {
    key(Qt::Key_Right);
    EXPECT_TRUE(window->IsChecked(names::kStyle2Radio));
    EXPECT_FALSE(window->IsChecked(names::kStyle1Radio));
    EXPECT_EQ(focusedName(), qs(names::kStyle2Radio));
    key(Qt::Key_Right);
    EXPECT_TRUE(window->IsChecked(names::kStyle1Radio));
    EXPECT_EQ(focusedName(), qs(names::kStyle1Radio));
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Down}) {
        const bool firstBefore = window->IsChecked(names::kStyle1Radio);
        key(k);
        EXPECT_NE(window->IsChecked(names::kStyle1Radio), firstBefore) << k;
        EXPECT_NE(window->IsChecked(names::kStyle1Radio), window->IsChecked(names::kStyle2Radio));
    }
}

TEST_F(MainWindowTest, ClickingARadioButtonUnchecksTheOther) {
    click(names::kStyle2Radio);
    EXPECT_FALSE(window->IsChecked(names::kStyle1Radio));
    EXPECT_TRUE(window->IsChecked(names::kStyle2Radio));
}

TEST_F(MainWindowTest, EnterStartsALineOnlyInTheCodeBox) {
    window->SetFocus(names::kCodeBox);
    QTest::keyClicks(control(names::kCodeBox), "a");
    key(Qt::Key_Return);
    QTest::keyClicks(control(names::kCodeBox), "b");
    EXPECT_EQ(plain(names::kCodeBox), "a\nb");

    // Giving the box the focus clears its hint, so x is the whole text. Return and the keypad's
    // Enter are separate keys to the toolkit, and both are tried.
    window->SetFocus(names::kHoverBox);
    QTest::keyClicks(control(names::kHoverBox), "x");
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    EXPECT_EQ(plain(names::kHoverBox), "x");
    EXPECT_EQ(focusedName(), qs(names::kHoverBox));
    window->SetFocus(names::kWebButton);
    key(Qt::Key_Return);
    EXPECT_EQ(window->GetText(names::kCodeBox), "a\nb") << "no default button";
}

TEST_F(MainWindowTest, SpaceClicksAFocusedButtonAndChecksAFocusedRadioButton) {
    window->SetFocus(names::kStyle2Radio);
    key(Qt::Key_Space);
    EXPECT_TRUE(window->IsChecked(names::kStyle2Radio));
    window->SetFocus(names::kWebButton);
    key(Qt::Key_Space);
    EXPECT_TRUE(plain(names::kCodeBox).contains("&s=2\" alt="));
}

TEST_F(MainWindowTest, ArrowsOnAPushButtonDoNothing) {
    window->SetFocus(names::kForumButton);
    // Qt by default lets arrow keys move the focus between neighbouring buttons; here they must
    // neither do that nor change the checked radio button.
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
        key(k);
        EXPECT_EQ(focusedName(), qs(names::kForumButton)) << k;
    }
    EXPECT_TRUE(window->IsChecked(names::kStyle1Radio));
}

TEST_F(MainWindowTest, AContextMenuDoesNotRunTheHintActions) {
    click(names::kAccountBox);
    QTest::keyClicks(control(names::kAccountBox), "x");
    // Puts the hint back while the box has the focus, so that a focus-in event treated as an
    // ordinary one would clear it. The hover box is tried the other way round: it is empty, and an
    // ordinary focus-out would fill in the hint.
    window->SetText(names::kAccountBox, "我们");
    // What the toolkit sends around a context menu of the box.
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QFocusEvent in(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(control(names::kAccountBox), &out);
    QApplication::sendEvent(control(names::kAccountBox), &in);
    EXPECT_EQ(plain(names::kAccountBox), "我们");
    window->SetText(names::kHoverBox, "");
    QApplication::sendEvent(control(names::kHoverBox), &out);
    EXPECT_EQ(plain(names::kHoverBox), "");
}

TEST_F(MainWindowTest, TheCodeBoxShowsItsSelectionOnlyWhileItHasTheFocus) {
    window->SetText(names::kCodeBox, std::string(40, 'W'));
    click(names::kCopyButton);
    auto* code = static_cast<QPlainTextEdit*>(control(names::kCodeBox));
    const QColor highlight = QApplication::palette(code).color(QPalette::Active, QPalette::Highlight);
    // Paints the box into an image and looks for a pixel of exactly the active highlight colour.
    // That colour comes from the palette, so the check does not depend on the theme's choice.
    auto highlighted = [&] {
        const QImage shot = code->viewport()->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == highlight) return true;
        return false;
    };
    EXPECT_TRUE(highlighted());
    key(Qt::Key_Tab);
    EXPECT_FALSE(highlighted()) << "hidden without the focus";
    EXPECT_TRUE(code->textCursor().hasSelection()) << "but kept";
    window->SetFocus(names::kCodeBox);
    EXPECT_TRUE(highlighted());
}

TEST_F(MainWindowTest, ReplacedContentPutsTheCaretAtTheStart) {
    window->SetText(names::kHoverBox, "点击这里给我发消息");
    // QLineEdit's own setText leaves the caret at the end, so the 0 shows that the window moves
    // it.
    EXPECT_EQ(static_cast<QLineEdit*>(control(names::kHoverBox))->cursorPosition(), 0);
    window->SetText(names::kCodeBox, "abc");
    EXPECT_EQ(static_cast<QPlainTextEdit*>(control(names::kCodeBox))->textCursor().position(), 0);
}

TEST_F(MainWindowTest, SingleLineBoxesTakeLongTexts) {
    // A QLineEdit holds 32767 characters unless told otherwise, so 40000 would be cut without a
    // raised limit.
    window->SetText(names::kAccountBox, std::string(40000, 'a'));
    EXPECT_EQ(window->GetText(names::kAccountBox).size(), 40000u);
}

TEST_F(MainWindowTest, F1DoesNothing) {
    key(Qt::Key_F1);
    EXPECT_EQ(focusedName(), qs(names::kStyle1Radio));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, EscapeClosesLikeTheCloseButtonAndOpensTheClosingPage) {
    window->SetFocus(names::kAccountBox);
    key(Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], kClosingPage);
    // The window goes through a deferred-delete event, which processEvents does not deliver; it is
    // sent by hand here so that the QPointer can be seen to turn null.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the window is destroyed";
}

TEST_F(MainWindowTest, EscapeWithAModifierDoesNotClose) {
    key(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(MainWindowTest, AVerdictOfFalseKeepsTheWindowOpen) {
    int raised = 0;
    ui::WindowEvents events = actions->events();
    // Counts how often the window asks. The call to close, the Escape key and the end of the
    // session must each ask once, hence the 3 below, and a false answer has to stop all three.
    events.canBeClosed = [&raised] {
        ++raised;
        return std::optional<bool>(false);
    };
    window->setEvents(events);
    EXPECT_FALSE(window->close());
    key(Qt::Key_Escape);
    EXPECT_FALSE(window->sessionEnding()) << "the end of the session is refused";
    EXPECT_EQ(raised, 3);
    EXPECT_TRUE(window->isVisible());

    events.canBeClosed = [] { return std::optional<bool>(true); };
    window->setEvents(events);
    EXPECT_TRUE(window->sessionEnding());
}

TEST_F(MainWindowTest, LoadAgainActivatesTheSameWindow) {
    window->showMinimized();
    EXPECT_TRUE(window->Load());
    EXPECT_FALSE(window->isMinimized());
    // The window has four push buttons; building the controls a second time would show up as
    // eight.
    EXPECT_EQ(window->findChildren<QPushButton*>().size(), 4);
}

TEST_F(MainWindowTest, GetsItsIconWithEverySizeOfTheIconFile) {
    // The icon is read after the first frame: it must still come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->windowIcon().isNull(); }, 5000));
    // The order in which an icon lists its sizes is not relied on, hence the sort by width.
    // Comparing the whole list then catches a missing size as well as an additional one.
    QList<QSize> sizes = window->windowIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
}

TEST_F(MainWindowTest, FocusComesBackAfterDeactivation) {
    window->SetFocus(names::kCodeBox);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(focusedName(), qs(names::kCodeBox));
}

TEST_F(MainWindowTest, HoverHintClearsOnFocusAndComesBackBeforeTheButtonAction) {
    click(names::kHoverBox);
    EXPECT_EQ(plain(names::kHoverBox), "");
    // The button takes the focus on press: the box's hint is back before the
    // click generates the code, so the hint is the hover text.
    click(names::kWebButton);
    EXPECT_EQ(plain(names::kHoverBox), "点击这里给我发消息");
    EXPECT_TRUE(plain(names::kCodeBox).contains("alt=\"点击这里给我发消息\""));
}

TEST_F(MainWindowTest, TypedHintTextIsClearedLikeTheHintAndOtherTextStays) {
    click(names::kHoverBox);
    QTest::keyClicks(control(names::kHoverBox), "hello");
    key(Qt::Key_Tab);
    EXPECT_EQ(plain(names::kHoverBox), "hello");
    window->SetFocus(names::kHoverBox);
    EXPECT_EQ(plain(names::kHoverBox), "hello");
    // The clearing goes by the text alone, not by how it got there, so a hint that was set anew is
    // cleared too. The focus has to leave first, since the clearing runs when the box gains it.
    window->SetText(names::kHoverBox, "点击这里给我发消息");
    window->SetFocus(names::kCodeBox);
    window->SetFocus(names::kHoverBox);
    EXPECT_EQ(plain(names::kHoverBox), "");
}

TEST_F(MainWindowTest, AccountHintClearsOnlyWhileItShowsTheHint) {
    click(names::kAccountBox);
    EXPECT_EQ(plain(names::kAccountBox), "");
    QTest::keyClicks(control(names::kAccountBox), "shop");
    key(Qt::Key_Tab);
    EXPECT_EQ(plain(names::kAccountBox), "shop") << "no action when it loses the focus";
    window->SetFocus(names::kAccountBox);
    EXPECT_EQ(plain(names::kAccountBox), "shop");
}

TEST_F(MainWindowTest, GenerateWebCodeUsesTheBoxesAndTheStyle) {
    click(names::kStyle2Radio);
    click(names::kWebButton);
    EXPECT_EQ(plain(names::kCodeBox),
              "<a target=\"_blank\" href=\"http://h.example/msg.ww?v=2&uid=%E6%88%91%E4%BB%AC&s=2\" >"
              "<img border=\"0\" src=\"http://h.example/online.ww?v=2&uid=%E6%88%91%E4%BB%AC&s=2\" "
              "alt=\"点击这里给我发消息\" /></a>");
    click(names::kForumButton);
    // The forum code keeps s=1 although style two is checked; the chosen style shows in the web
    // code.
    EXPECT_TRUE(plain(names::kCodeBox).startsWith("[url=http://h.example/msg.ww?v=2&uid=%E6%88%91%E4%BB%AC&s=1]"));
}

TEST_F(MainWindowTest, EmptyAccountGivesTheNoticeAndLeavesTheCodeBox) {
    window->SetText(names::kCodeBox, "keep");
    click(names::kAccountBox); // clears the hint "我们"
    // The button takes the focus from the account box, but unlike the hover box this one does not
    // get its hint back, so the account is still empty when the code is asked for.
    click(names::kWebButton);
    click(names::kForumButton);
    ASSERT_EQ(desktop.notices.size(), 2u);
    EXPECT_EQ(desktop.notices[0], "请输入旺旺号码");
    EXPECT_EQ(plain(names::kCodeBox), "keep");
}

TEST_F(MainWindowTest, SpacesOnlyAccountIsNotEmpty) {
    click(names::kAccountBox);
    QTest::keyClicks(control(names::kAccountBox), "  ");
    click(names::kForumButton);
    EXPECT_TRUE(desktop.notices.empty());
    EXPECT_TRUE(plain(names::kCodeBox).contains("uid=%20%20&s=1"));
}

TEST_F(MainWindowTest, CopyPutsTheBoxOnTheClipboardAndSelectsItAll) {
    window->SetText(names::kCodeBox, "中a国 edited 😀");
    click(names::kCopyButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "中a国 edited 😀");
    auto* code = static_cast<QPlainTextEdit*>(control(names::kCodeBox));
    EXPECT_EQ(focusedName(), qs(names::kCodeBox));
    EXPECT_EQ(code->textCursor().selectedText(), "中a国 edited 😀");
    EXPECT_EQ(code->textCursor().position(), code->toPlainText().size()) << "caret after the last character";
    // The count is 3 for 中, 1 for a, 3 for 国, 1 + 6 + 1 for the word edited with its two spaces,
    // and 4 for the emoji, 19 in all. The caret above counts UTF-16 units instead and stands at
    // 13.
    EXPECT_EQ(window->selectionOf(names::kCodeBox)->count(), 19) << "counted in UTF-8 bytes";
}

// The window's copies of texts code page 936 holds are the recorded ones,
// byte for byte, in every service profile.
TEST_F(MainWindowTest, CopiesAreTheRecordedSnippets) {
    // The snippets were recorded for another host, so their addresses are rewritten to the one
    // this window was started with. The search begins anew after each replacement, until no
    // recorded address is left.
    const auto onThisHost = [](std::string snippet) {
        const std::string recorded = "http://" + std::string(kCorpusHost) + "/", here = "http://h.example/";
        for (std::size_t at; (at = snippet.find(recorded)) != std::string::npos;) snippet.replace(at, recorded.size(), here);
        return snippet;
    };
    const auto copied = [&](std::string_view button) {
        click(button);
        click(names::kCopyButton);
        return QApplication::clipboard()->text().toStdString();
    };
    const std::vector<CorpusCase> corpus = snippetCorpus();
    for (std::size_t i = 0; i < corpus.size(); i += 4) {
        const CorpusCase& c = corpus[i];
        // The running program uses this same generator, so the new profile applies from the next
        // click on. The names looked up must be known ones, as the results are dereferenced at
        // once.
        values.generator.setProfile({*snippets::valueNamed(snippets::kStatusServiceNames, c.service),
                                     *snippets::valueNamed(snippets::kStatusSiteNames, c.site)});
        // As a paste puts them there.
        static_cast<QLineEdit*>(control(names::kAccountBox))->setText(QString::fromStdString(c.account));
        // Neither box gains the focus in this loop, so the hint actions leave the texts set here
        // alone.
        static_cast<QLineEdit*>(control(names::kHoverBox))->setText(QString::fromStdString(c.hover));
        click(c.style == "1" ? names::kStyle1Radio : names::kStyle2Radio);
        EXPECT_EQ(copied(names::kWebButton), onThisHost(c.web)) << "case " << i;
        EXPECT_EQ(copied(names::kForumButton), onThisHost(c.forum)) << "case " << i;
        // Both lists keep growing from case to case, so the counts are taken right before the
        // click and compared with what it added.
        const std::size_t openedBefore = desktop.opened.size(), noticesBefore = desktop.notices.size();
        click(names::kChatButton);
        const std::string chat = onThisHost(c.chat);
        // The limit is held against the address with this window's host, the one the button would
        // open, and not against the recorded one. An address exactly at the limit is still opened.
        if (chat.size() > ui::kLongestChatAddress) {
            // Longer than the shell's open verb takes: a notice, nothing opened.
            EXPECT_EQ(desktop.opened.size(), openedBefore) << "case " << i;
            ASSERT_EQ(desktop.notices.size(), noticesBefore + 1) << "case " << i;
            EXPECT_EQ(desktop.notices.back(), core::kAccountTooLongForChatMessage) << "case " << i;
        } else {
            ASSERT_EQ(desktop.opened.size(), openedBefore + 1) << "case " << i;
            EXPECT_EQ(desktop.opened.back(), chat) << "case " << i;
        }
    }
}

// Texts code page 936 never held, pasted into both boxes, reach the copied
// snippet whole: no character typed is lost on the way through the window.
TEST_F(MainWindowTest, EveryCharacterPastedReachesTheCopiedSnippet) {
    const auto paste = [&](std::string_view box, const std::string& text) {
        QApplication::clipboard()->setText(QString::fromStdString(text));
        click(box);
        // Selects the old content so that the paste replaces it; from the second text on, the box
        // still holds the previous one.
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_V, Qt::ControlModifier);
    };
    for (const auto& [name, text] : beyondCodePage936()) {
        paste(names::kAccountBox, text);
        paste(names::kHoverBox, text);
        click(names::kWebButton);
        click(names::kCopyButton);
        const std::string copied = QApplication::clipboard()->text().toStdString();
        EXPECT_EQ(copied, values.generator.MakeWebCode(text, text, true)) << name;
        const snippetreading::ReadSnippet read = snippetreading::read(copied);
        // The account stands in two addresses of the snippet, the link's and the image's, so it
        // must be read back twice; the hover text occurs once.
        EXPECT_EQ(read.uids, std::vector<std::string>(2, text)) << name;
        EXPECT_EQ(read.alts, std::vector<std::string>{text}) << name;
    }
}

TEST_F(MainWindowTest, CopyOfAnEmptyBoxLeavesAnEmptyClipboardText) {
    QApplication::clipboard()->setText("old");
    click(names::kCopyButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "");
    auto* code = static_cast<QPlainTextEdit*>(control(names::kCodeBox));
    EXPECT_FALSE(code->textCursor().hasSelection());
    EXPECT_EQ(code->textCursor().position(), 0);
}

TEST_F(MainWindowTest, ChatOpensTheAddressAndDoesNothingForAnEmptyAccount) {
    click(names::kChatButton);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], "http://h.example/msg.ww?v=2&uid=%E6%88%91%E4%BB%AC&s=1");
    click(names::kAccountBox);
    // The click on the account box cleared its hint, so this asks with an empty account. Unlike
    // the two code buttons, the chat button then gives no notice.
    click(names::kChatButton);
    EXPECT_EQ(desktop.opened.size(), 1u);
    EXPECT_TRUE(desktop.notices.empty());
}

// One selection asked for and its outcome. The start and the count are in UTF-8 bytes but the
// caret is in UTF-16 units, so an emoji counts four in the former and two in the latter.
struct SelectionCase {
    const char* name;
    const char* text;
    std::int32_t start;
    std::int32_t count;
    const char* selected;
    int caret; // in characters
};

// MainWindowTest is already a testing::Test, so the parameter comes in through the bare interface;
// TestWithParam would add a second Test base.
class SelectionTest : public MainWindowTest, public testing::WithParamInterface<SelectionCase> {};

// Positions count UTF-8 bytes, the way the texts count their lengths: a
// Chinese character counts three.
TEST_P(SelectionTest, SelectsByBytes) {
    const auto& c = GetParam();
    for (std::string_view box : {names::kCodeBox, names::kHoverBox}) {
        window->SetText(box, c.text);
        window->SetFocus(box);
        // The start comes first and the count then extends from it. Setting a start afterwards can
        // drop the selection, as the test with a start of -1 further down shows.
        window->SetSelectionStart(box, c.start);
        window->SetSelectedCount(box, c.count);
        QString selected;
        int caret;
        if (auto* line = qobject_cast<QLineEdit*>(control(box))) {
            selected = line->selectedText();
            caret = line->cursorPosition();
        } else {
            auto* multi = static_cast<QPlainTextEdit*>(control(box));
            selected = multi->textCursor().selectedText();
            caret = multi->textCursor().position();
        }
        EXPECT_EQ(selected, QString::fromUtf8(c.selected)) << box;
        EXPECT_EQ(caret, c.caret) << box;
    }
}

// By bytes, 中a国 is 0 to 3, 3 to 4 and 4 to 7: start 3 with count 1 gives a, and count 100 stops at
// the end. A count of -1 selects everything, even from start 3, while -7 selects nothing and
// leaves the caret at the start. A start of -1 means the end of the text, but -9 is taken as 0.
// Start 2 falls inside the four-byte 𪚥, which is then selected whole. The joined emoji takes 4 + 3
// + 4 = 11 bytes and 2 + 1 + 2 = 5 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionTest,
    testing::Values(SelectionCase{"whole", "中a国", 0, 7, "中a国", 3},
                    SelectionCase{"middle_ascii", "中a国", 3, 1, "a", 2},
                    SelectionCase{"second_char", "中a国", 4, 3, "国", 3},
                    SelectionCase{"past_the_end", "中a国", 3, 100, "a国", 3},
                    SelectionCase{"count_minus_one_selects_all", "中a国", 3, -1, "中a国", 3},
                    SelectionCase{"other_negative_count", "中a国", 3, -7, "", 1},
                    SelectionCase{"start_minus_one_then_nothing", "中a国", -1, 0, "", 3},
                    SelectionCase{"other_negative_start", "中a国", -9, 3, "中", 1},
                    SelectionCase{"beyond_the_plane", "a😀b", 1, 4, "😀", 3},
                    SelectionCase{"cjk_beyond_the_plane", "𪚥中", 4, 3, "中", 3},
                    SelectionCase{"start_inside_an_astral_character", "𪚥中", 2, 5, "𪚥中", 3},
                    SelectionCase{"joined_emoji", "👩\u200D💻x", 0, 11, "👩\u200D💻", 5},
                    SelectionCase{"combining_sequence_whole", "e\u0301x", 0, 3, "e\u0301", 2},
                    SelectionCase{"ascii", "abc", 1, 1, "b", 2},
                    SelectionCase{"empty_box", "", 0, 0, "", 0}),
    testsupport::caseName);

TEST_F(MainWindowTest, StartMinusOnePutsTheCaretAfterTheLastCharacter) {
    window->SetText(names::kCodeBox, "中文");
    window->SetFocus(names::kCodeBox);
    window->SetSelectedCount(names::kCodeBox, 3);
    window->SetSelectionStart(names::kCodeBox, -1);
    auto* code = static_cast<QPlainTextEdit*>(control(names::kCodeBox));
    EXPECT_FALSE(code->textCursor().hasSelection());
    EXPECT_EQ(code->textCursor().position(), 2);
}

TEST_F(MainWindowTest, LongSnippetsWrapInTheCodeBoxWithAScrollBar) {
    auto* code = static_cast<QPlainTextEdit*>(control(names::kCodeBox));
    EXPECT_EQ(code->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(code->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    window->SetText(names::kCodeBox, std::string(3000, 'x'));
    QApplication::processEvents();
    // A maximum above 0 means that the wrapped text is taller than the view. The policy alone
    // would not show this, since it keeps the bar visible for short texts too.
    EXPECT_GT(code->verticalScrollBar()->maximum(), 0);
}

TEST_F(MainWindowTest, OnlineBadgesAnimateEndlesslyAndOfflineOnesStayStill) {
    auto* online1 = static_cast<qtui::PictureBox*>(control("图片框1"));
    auto* online2 = static_cast<qtui::PictureBox*>(control("图片框3"));
    auto* offline = static_cast<qtui::PictureBox*>(control("图片框2"));
    EXPECT_EQ(offline->frameCount(), 1);
    EXPECT_FALSE(offline->isAnimating());
    for (auto* box : {online1, online2}) {
        ASSERT_GT(box->frameCount(), 1);
        EXPECT_TRUE(box->isAnimating());
    }
    // A full cycle is 1.6 s; past the end of the first one the style-2 badge,
    // whose image stores no loop count, must still be moving.
    QTest::qWait(1700);
    for (auto* box : {online1, online2}) {
        // Waits for a change from whatever frame is showing and not for a certain frame, because
        // the place within the cycle at this moment is not known.
        const int before = box->currentFrame();
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->currentFrame() != before; }, 1500));
    }
}

TEST(MainWindowLoad, FailsWhenAPictureCannotBeRead) {
    // Built without the fixture, since the picture folder has to be set before Load and the
    // fixture's start-up hands over a window that is already loaded. A failed Load must leave the
    // window hidden.
    QPointer<qtui::MainWindow> window = new qtui::MainWindow();
    window->setPictureRoot("/nonexistent");
    EXPECT_FALSE(window->Load());
    EXPECT_FALSE(window->isVisible());
    delete window;
}

} // namespace
