// The window's actions, its life (Load, closing, the end of the session) and
// the program's wiring, on a fake window and a fake desktop: what every front
// end runs, without a toolkit. Texts beyond code page 936 pass through whole.
#include "core/program_texts.h"
#include "snippets/snippet_generator.h"
#include "textconv/unicode.h"
#include "ui/control_table.h"
#include "ui/window_keys.h"
#include "ui/window_program.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

namespace names = ui::names;

// A window of the control table's boxes and radio buttons, which records what
// is done to it and raises the focus events as a toolkit would.
class FakeWindow : public ui::MainWindowBase {
public:
    // Only the table's edit boxes get an entry. Any other name reads as empty text, and setting
    // its text does nothing.
    FakeWindow() {
        for (const ui::ControlRow& row : ui::kControls)
            if (row.kind == ui::ControlKind::EditBox) texts[std::string(row.name)] = std::string(row.text);
    }

    std::string GetText(std::string_view box) const override {
        const auto it = texts.find(box);
        return it == texts.end() ? std::string() : it->second;
    }
    void SetText(std::string_view box, std::string_view text) override {
        if (auto it = texts.find(box); it != texts.end()) it->second = text;
    }
    bool IsChecked(std::string_view radio) const override { return radio == checked; }
    // Focusing the control that already has the focus raises nothing. Otherwise the new name is
    // stored before either event, so a handler that asks sees the new state, and the old name is
    // copied first because the assignment overwrites it. The loss comes before the gain.
    void SetFocus(std::string_view control) override {
        if (control == focused) return;
        const std::string old = focused;
        focused = control;
        ui::raiseEvent(events().lostFocus, old);
        ui::raiseEvent(events().gotFocus, control);
    }

    // The user's side.
    void click(std::string_view button) {
        SetFocus(button);
        ui::raiseEvent(events().clicked, button);
    }
    // Calls the program's handler directly, past closeRequested and its state. An empty result
    // means either that the handler gave no verdict or that none is set.
    std::optional<bool> askToClose() { return events().canBeClosed ? events().canBeClosed() : std::nullopt; }

    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, ui::UnitRange, std::less<>> selected; // in UTF-16 units, as a toolkit gets them
    // One name for the whole window, so at most one radio button is checked.
    std::string checked = std::string(names::kStyle1Radio);
    std::string focused;
    // creatable is set by a test to make create fail; created follows from create and is what
    // exists reports.
    bool creatable = true, created = false, minimisedNow = false;
    std::vector<std::string> steps;

private:
    // The result is dereferenced unchecked, so tests must put well-formed UTF-8 in the boxes; that
    // converts under every error policy.
    std::u16string boxUnits(std::string_view box) const override {
        return *textconv::unicode::utf16FromUtf8(GetText(box));
    }
    void selectUnits(std::string_view box, ui::UnitRange range) override { selected[std::string(box)] = range; }

    bool exists() const override { return created; }
    bool minimised() const override { return minimisedNow; }
    void restore() override { steps.push_back("restore"); }
    void bringToFront() override { steps.push_back("bring to front"); }
    // The step is recorded even when creation fails, and created then stays false.
    bool create() override {
        steps.push_back("create");
        created = creatable;
        return creatable;
    }
    // The first control of the focus cycle gets the focus by plain assignment, so showing the
    // window raises no focus events. A later SetFocus on that same control raises none either.
    void showActivated() override {
        steps.push_back("show");
        focused = ui::focusCycle().front()->name;
    }
};

// Keeps what it is asked to do, in order, and does none of it. The lists grow until a test clears
// them, and a notice returns 0 at once with its options ignored.
struct FakeDesktop : ui::DesktopServices {
    std::vector<std::string> opened, notices, clipboard, failures;
    void OpenWebAddress(std::string_view address) override { opened.emplace_back(address); }
    int ShowTimedNotice(std::string_view message, const ui::NoticeOptions&) override {
        notices.emplace_back(message);
        return 0;
    }
    void PutOnClipboard(std::string_view text) override { clipboard.emplace_back(text); }
    void ShowStartFailure(std::string_view title, std::string_view message) override {
        failures.push_back(std::string(title) + "|" + std::string(message));
    }
};

class WindowActionsTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a window that never loaded.
    void SetUp() override { ASSERT_TRUE(program.start()); }

    // The order of these members matters: program is built from the other three, so it must come
    // last, which also makes it the first to be destroyed.
    FakeWindow window;
    FakeDesktop desktop;
    snippets::SnippetGenerator generator{"h.example"};
    ui::WindowProgram program{window, generator, desktop, "http://closing.example"};
};

// Texts the code page never held, each passed through whole: the hover text
// as typed (HTML-escaped), the account as its own UTF-8, percent-encoded.
TEST_F(WindowActionsTest, EveryCharacterTypedReachesTheSnippet) {
    // uid is written out by hand, not computed: 한 is the bytes ED 95 9C and becomes %ED%95%9C. No
    // hover text here holds a character that HTML must escape, so each is looked for in the
    // snippet as it stands.
    const struct {
        std::string account, hover, uid;
    } cases[] = {
        {"한국상점", "欢迎👍🏽光临", "%ED%95%9C%EA%B5%AD%EC%83%81%EC%A0%90"},
        {"𪚥", "e\u0301 \u00A0•ẞ", "%F0%AA%9A%A5"},
        {"🇨🇳\uE000", "ไทย عربي", "%F0%9F%87%A8%F0%9F%87%B3%EE%80%80"},
    };
    for (const auto& c : cases) {
        // Writing to the map stands for typing: no focus event is raised, so no hint handling
        // touches the text before the click.
        window.texts[std::string(names::kAccountBox)] = c.account;
        window.texts[std::string(names::kHoverBox)] = c.hover;
        window.click(names::kWebButton);
        // Comparing with the generator's own answer checks the wiring; the two searches below
        // check the content. The & after the uid shows that nothing follows the encoded account.
        EXPECT_EQ(window.GetText(names::kCodeBox), generator.MakeWebCode(c.account, c.hover, true));
        EXPECT_NE(window.GetText(names::kCodeBox).find("uid=" + c.uid + "&"), std::string::npos);
        EXPECT_NE(window.GetText(names::kCodeBox).find("alt=\"" + c.hover + "\""), std::string::npos);
        window.click(names::kChatButton);
        EXPECT_EQ(desktop.opened.back(), "http://h.example/msg.ww?v=2&uid=" + c.uid + "&s=1");
    }
}

TEST_F(WindowActionsTest, AnEmptyAccountGetsTheNoticeAndLeavesTheCodeBox) {
    // Put there so that a button that wrote or cleared the box would show.
    window.texts[std::string(names::kCodeBox)] = "earlier snippet";
    window.click(names::kAccountBox); // clears the hint 我们
    EXPECT_EQ(window.GetText(names::kAccountBox), "");
    for (const std::string_view button : {names::kWebButton, names::kForumButton}) window.click(button);
    // One notice for each of the two buttons. The chat button is clicked only afterwards and
    // checked by the addresses opened.
    EXPECT_EQ(desktop.notices, (std::vector<std::string>(2, std::string(core::kEmptyAccountMessage))));
    EXPECT_EQ(window.GetText(names::kCodeBox), "earlier snippet");
    window.click(names::kChatButton);
    EXPECT_TRUE(desktop.opened.empty()) << "the chat button does nothing without an account";
}

// A chat address the desktop's open verb cannot take whole is never handed to
// it: the user hears why instead. Up to the limit it opens as before.
TEST_F(WindowActionsTest, AChatAddressTooLongToOpenGetsTheNoticeInstead) {
    // The bytes of an address around an empty account. An "a" adds one byte, so the limit less
    // this is the longest plain account that still opens.
    const std::size_t framing = generator.MakeChatAddress("").size();
    // Rounded down to whole characters: with 100 bytes left, 11 fit in 99 and a twelfth would need
    // 108.
    const std::size_t chineseThatFit = (ui::kLongestChatAddress - framing) / 9; // %E6%88%91 each
    std::string chinese;
    // The <= adds one character more than fits. Cutting the first three bytes, one 我 in UTF-8,
    // gives the longest account that opens, and the full string is the shortest that does not.
    for (std::size_t i = 0; i <= chineseThatFit; ++i) chinese += "我";
    const struct {
        std::string account;
        bool opens;
    } cases[] = {
        {std::string(ui::kLongestChatAddress - framing, 'a'), true},
        {std::string(ui::kLongestChatAddress - framing + 1, 'a'), false},
        {std::string(1200, 'a'), false},
        {std::string(1 << 20, 'a'), false},
        {chinese.substr(3), true},
        {chinese, false},
    };
    for (const auto& c : cases) {
        // The lists would otherwise still hold the previous case's entries.
        desktop.opened.clear();
        desktop.notices.clear();
        window.texts[std::string(names::kAccountBox)] = c.account;
        window.click(names::kChatButton);
        if (c.opens) {
            EXPECT_EQ(desktop.opened, std::vector<std::string>{generator.MakeChatAddress(c.account)});
            EXPECT_TRUE(desktop.notices.empty());
        } else {
            EXPECT_TRUE(desktop.opened.empty()) << c.account.size();
            EXPECT_EQ(desktop.notices, std::vector<std::string>{std::string(core::kAccountTooLongForChatMessage)});
        }
    }
    // The last case opened nothing, so the closing page is the only entry expected.
    EXPECT_EQ(window.askToClose(), std::nullopt);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://closing.example"}) << "the closing page still opens";
}

TEST_F(WindowActionsTest, TheHoverHintGoesOnFocusAndComesBackWhenLeftEmpty) {
    window.SetFocus(names::kHoverBox);
    EXPECT_EQ(window.GetText(names::kHoverBox), "");
    // Moving to the button takes the focus from the hover box while it is empty, which brings the
    // hint back. With "typed" in it, the same steps below must leave the text alone.
    window.click(names::kForumButton); // the box loses the focus empty
    EXPECT_EQ(window.GetText(names::kHoverBox), ui::kHoverHint);
    window.texts[std::string(names::kHoverBox)] = "typed";
    window.SetFocus(names::kHoverBox);
    window.click(names::kWebButton);
    EXPECT_EQ(window.GetText(names::kHoverBox), "typed");
}

// Copy puts the box as it stands on the clipboard, then selects all of it,
// counted in the text's UTF-8 bytes, with the caret after the last character.
TEST_F(WindowActionsTest, CopySelectsTheWholeCodeBox) {
    // 19 bytes in UTF-8 but 13 UTF-16 units: the two Chinese characters take three bytes and one
    // unit each, the emoji four bytes and two units. The selection is kept in bytes and handed to
    // the toolkit in units, so the two counts must differ for a mix-up to show.
    const std::string edited = "中a国 edited 😀";
    window.texts[std::string(names::kCodeBox)] = edited;
    window.click(names::kCopyButton);
    EXPECT_EQ(desktop.clipboard, std::vector<std::string>{edited});
    EXPECT_EQ(window.focused, names::kCodeBox);
    const ui::EditSelection* s = window.selectionOf(names::kCodeBox);
    EXPECT_EQ(s->start(), 0);
    EXPECT_EQ(s->count(), static_cast<std::int32_t>(edited.size()));
    const ui::UnitRange whole = window.selected[std::string(names::kCodeBox)];
    EXPECT_EQ(whole.from, 0u);
    EXPECT_EQ(whole.to, 13u) << "the emoji is two units";
}

// Neither call may leave a trace for a button: no selection is stored, and selectUnits is not
// reached.
TEST_F(WindowActionsTest, OnlyEditBoxesKeepASelection) {
    window.SetSelectionStart(names::kCopyButton, 0);
    window.SetSelectedCount(names::kCopyButton, -1);
    EXPECT_EQ(window.selectionOf(names::kCopyButton), nullptr);
    EXPECT_TRUE(window.selected.empty());
}

TEST_F(WindowActionsTest, ClosingOpensTheClosingPageAndGivesNoVerdict) {
    EXPECT_EQ(window.askToClose(), std::nullopt);
    // Checked before closeRequested, which puts the question to the handler again.
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://closing.example"});
    EXPECT_TRUE(window.closeRequested());
}

// ---- the window's life and the wiring ----

TEST(MainWindowBase, LoadCreatesOnceThenRestoresOrActivates) {
    FakeWindow window;
    int created = 0;
    ui::WindowEvents events;
    // Counts the event, apart from the window's own created flag. The events are set before the
    // first Load, as that is when this one is raised.
    events.created = [&] { ++created; };
    window.setEvents(events);
    EXPECT_TRUE(window.Load());
    // The window now exists, so Load must restore it when minimised and otherwise bring it to the
    // front, without a second create or show.
    window.minimisedNow = true;
    EXPECT_TRUE(window.Load());
    window.minimisedNow = false;
    EXPECT_TRUE(window.Load());
    EXPECT_EQ(window.steps, (std::vector<std::string>{"create", "show", "restore", "bring to front"}));
    EXPECT_EQ(created, 1);
    EXPECT_EQ(window.focused, ui::focusCycle().front()->name);
}

TEST(MainWindowBase, TheVerdictDecidesClosingAndTheEndOfTheSession) {
    FakeWindow window;
    // The handler captures this by reference, so each assignment below changes its next answer.
    std::optional<bool> verdict = false;
    int asked = 0;
    ui::WindowEvents events;
    events.canBeClosed = [&] {
        ++asked;
        return verdict;
    };
    window.setEvents(events);
    EXPECT_FALSE(window.closeRequested()) << "false keeps the window";
    EXPECT_FALSE(window.sessionEnding()) << "false refuses the end of the session";
    verdict = true;
    EXPECT_TRUE(window.closeRequested());
    verdict = std::nullopt;
    EXPECT_TRUE(window.closeRequested()) << "no verdict lets it close";
    EXPECT_TRUE(window.sessionEnding());
    const int before = asked;
    // Asking again would now give a refusal, so the true result and the unchanged count both show
    // that the handler was not called.
    verdict = false;
    EXPECT_TRUE(window.closeRequested()) << "once the session may end, the window goes without asking again";
    EXPECT_EQ(asked, before);
}

TEST(WindowProgram, AWindowThatCannotLoadGetsTheErrorBox) {
    FakeWindow window;
    // create then returns false, Load fails, and start must return false with the failure box as
    // the one message: the settings' warning may not become a notice.
    window.creatable = false;
    FakeDesktop desktop;
    snippets::SnippetGenerator generator("h.example");
    ui::WindowProgram program(window, generator, desktop, "http://closing.example");
    EXPECT_FALSE(program.start({snippets::ServiceProfile{}, "ignored"}));
    EXPECT_EQ(desktop.failures, std::vector<std::string>{"错误|载入启动窗口失败"});
    EXPECT_TRUE(desktop.notices.empty());
}

constexpr snippets::ServiceProfile kCdn1688{snippets::StatusService::Alicdn, snippets::StatusSite::Alibaba};

// The settings' choice is the generator's before the window can raise an
// event; their warning goes to standard error, and to a notice once the
// window is there.
TEST(WindowProgram, TakesTheSettingsAndShowsTheirWarningOnceAsTheWindowAppears) {
    FakeWindow window;
    FakeDesktop desktop;
    snippets::SnippetGenerator generator("h.example");
    ui::WindowProgram program(window, generator, desktop, "http://closing.example");
    const std::string warning = "/home/u/.config/Zembrolt/zembrolt.conf: unknown site=x";
    // Capturing must begin before start, which writes the warning; reading the captured text also
    // ends the capture.
    testing::internal::CaptureStderr();
    const bool started = program.start({kCdn1688, warning});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zembrolt: " + warning + "\n");
    EXPECT_TRUE(started);
    EXPECT_EQ(generator.profile(), kCdn1688);
    // Fatal, because the next check reads the first notice.
    ASSERT_EQ(desktop.notices.size(), 1u);
    EXPECT_EQ(desktop.notices[0], std::string(ui::kSettingsWarningLead) + "\n" + warning);
    EXPECT_TRUE(window.created);
    EXPECT_TRUE(program.start()) << "a second start only brings the window forward";
    EXPECT_EQ(desktop.notices.size(), 1u);
    EXPECT_EQ(generator.profile(), kCdn1688) << "without settings the generator keeps its profile";
}

TEST(WindowProgram, SettingsWithoutAWarningSayNothing) {
    FakeWindow window;
    FakeDesktop desktop;
    snippets::SnippetGenerator generator("h.example");
    ui::WindowProgram program(window, generator, desktop, "http://closing.example");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(program.start({kCdn1688, ""}));
    // Not even the "zembrolt: " lead may be written when the warning is empty, while the profile
    // is still taken over.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(generator.profile(), kCdn1688);
    EXPECT_TRUE(desktop.notices.empty());
}

} // namespace
