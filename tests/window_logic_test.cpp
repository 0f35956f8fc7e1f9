// The window's toolkit-free logic: the keyboard, the focus cycle and the edit
// boxes' selection, as every front end runs them.
#include "ui/control_table.h"
#include "ui/edit_selection.h"
#include "ui/window_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::Key;
using ui::KeyOutcome;
using Action = ui::KeyOutcome::Action;
namespace names = ui::names;

const ui::ControlRow& row(std::string_view name) { return *ui::controlNamed(name); }

struct KeyCase {
    Key key;
    ui::Modifiers modifiers;
    std::string_view focused;
    KeyOutcome expected;
};

TEST(WindowKeys, DecidesEachKeyByTheFocusedControl) {
    const ui::Modifiers none, shift{false, true, false}, ctrl{true, false, false}, alt{false, false, true};
    const KeyCase cases[] = {
        {Key::Tab, none, names::kCodeBox, {Action::MoveFocus, 1}}, // never a tab character
        {Key::Tab, shift, names::kAccountBox, {Action::MoveFocus, -1}},
        {Key::Escape, none, names::kHoverBox, {Action::Close}},
        {Key::Escape, ctrl, names::kHoverBox, {Action::PassOn}},
        {Key::Escape, shift, names::kWebButton, {Action::PassOn}},
        {Key::Escape, alt, names::kStyle1Radio, {Action::PassOn}},
        {Key::Enter, none, names::kCodeBox, {Action::PassOn}}, // a new line
        {Key::Enter, none, names::kAccountBox, {Action::Swallow}},
        {Key::Enter, none, names::kWebButton, {Action::Swallow}}, // no default button
        {Key::F1, none, names::kAccountBox, {Action::Swallow}},
        {Key::Left, none, names::kStyle1Radio, {Action::CheckRadio, -1}},
        {Key::Up, none, names::kStyle2Radio, {Action::CheckRadio, -1}},
        {Key::Right, none, names::kStyle1Radio, {Action::CheckRadio, 1}},
        {Key::Down, none, names::kStyle2Radio, {Action::CheckRadio, 1}},
        {Key::Left, none, names::kCopyButton, {Action::Swallow}},
        {Key::Right, none, names::kAccountBox, {Action::PassOn}}, // moves the caret
        {Key::Other, none, names::kWebButton, {Action::PassOn}},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(ui::windowKey(c.key, c.modifiers, row(c.focused)), c.expected)
            << "key " << static_cast<int>(c.key) << " on " << c.focused;
}

TEST(WindowKeys, FocusCycleRunsInTheTablesOrder) {
    std::vector<std::string_view> order;
    for (const ui::ControlRow* r : ui::focusCycle()) order.push_back(r->name);
    EXPECT_EQ(order, (std::vector<std::string_view>{names::kStyle1Radio, names::kStyle2Radio, names::kAccountBox,
                                                    names::kHoverBox, names::kCodeBox, names::kWebButton,
                                                    names::kForumButton, names::kCopyButton, names::kChatButton}));
}

TEST(WindowKeys, FocusNeighbourWrapsAndSkipsWhatIsNotAvailable) {
    const auto all = [](const ui::ControlRow&) { return true; };
    EXPECT_EQ(ui::focusNeighbour(names::kChatButton, 1, all)->name, names::kStyle1Radio);
    EXPECT_EQ(ui::focusNeighbour(names::kStyle1Radio, -1, all)->name, names::kChatButton);
    EXPECT_EQ(ui::focusNeighbour(names::kHoverBox, 1, all)->name, names::kCodeBox);
    // From no control of the cycle (a label, or none), forward is the first
    // and back the last.
    EXPECT_EQ(ui::focusNeighbour("标签5", 1, all)->name, names::kStyle1Radio);
    EXPECT_EQ(ui::focusNeighbour("", -1, all)->name, names::kChatButton);

    const auto noCodeBox = [](const ui::ControlRow& r) { return r.name != names::kCodeBox; };
    EXPECT_EQ(ui::focusNeighbour(names::kHoverBox, 1, noCodeBox)->name, names::kWebButton);
    EXPECT_EQ(ui::focusNeighbour(names::kWebButton, -1, noCodeBox)->name, names::kHoverBox);
    EXPECT_EQ(ui::focusNeighbour(names::kWebButton, 1, [](const ui::ControlRow&) { return false; }), nullptr);
}

TEST(WindowKeys, RadioNeighbourWrapsBetweenTheTwoStyles) {
    EXPECT_EQ(ui::radioNeighbour(names::kStyle1Radio, 1).name, names::kStyle2Radio);
    EXPECT_EQ(ui::radioNeighbour(names::kStyle1Radio, -1).name, names::kStyle2Radio);
    EXPECT_EQ(ui::radioNeighbour(names::kStyle2Radio, 1).name, names::kStyle1Radio);
}

// Records what the keyboard asks of a window; `hidden` controls cannot take
// the focus.
struct RecordingTarget : ui::KeyboardTarget {
    std::vector<std::string> calls;
    std::string_view hidden;
    bool canFocus(const ui::ControlRow& r) const override { return r.name != hidden; }
    void focus(const ui::ControlRow& r, int step) override {
        calls.push_back("focus " + std::string(r.name) + " " + std::to_string(step));
    }
    void check(const ui::ControlRow& r) override { calls.push_back("check " + std::string(r.name)); }
    void requestClose() override { calls.push_back("close"); }
};

TEST(WindowKeys, PressKeyCarriesTheOutcomeOutOnTheWindow) {
    struct Case {
        Key key;
        ui::Modifiers modifiers;
        std::string_view focused, hidden;
        bool taken;
        std::vector<std::string> calls;
    };
    const ui::Modifiers none, shift{false, true, false};
    const std::string style1(names::kStyle1Radio), style2(names::kStyle2Radio);
    const Case cases[] = {
        {Key::Down, none, names::kStyle1Radio, "", true, {"check " + style2, "focus " + style2 + " 0"}},
        {Key::Left, none, names::kStyle1Radio, "", true, {"check " + style2, "focus " + style2 + " 0"}},
        {Key::Tab, none, names::kHoverBox, names::kCodeBox, true, {"focus " + std::string(names::kWebButton) + " 1"}},
        {Key::Tab, shift, names::kStyle1Radio, "", true, {"focus " + std::string(names::kChatButton) + " -1"}},
        {Key::Escape, none, names::kCodeBox, "", true, {"close"}},
        {Key::Enter, none, names::kCodeBox, "", false, {}},
        {Key::Enter, none, names::kWebButton, "", true, {}},
    };
    for (const Case& c : cases) {
        RecordingTarget target;
        target.hidden = c.hidden;
        EXPECT_EQ(ui::pressKey(c.key, c.modifiers, row(c.focused), target), c.taken) << c.focused;
        EXPECT_EQ(target.calls, c.calls) << "key " << static_cast<int>(c.key) << " on " << c.focused;
    }
}

TEST(WindowGeometry, CentresByTheOuterSizeWithIntegerDivision) {
    const ui::Origin o = ui::centredOrigin(0, 0, 1025, 769);
    EXPECT_EQ(o.x, (1025 - 368) / 2);
    EXPECT_EQ(o.y, (769 - 269) / 2);
    const ui::Origin second = ui::centredOrigin(1920, 0, 800, 600);
    EXPECT_EQ(second.x, 1920 + 216);
}

// "中a国" is D6 D0 61 B9 FA in code page 936: five bytes, three units.
const std::u16string kMixed = u"中a国";

struct SelectionCase {
    std::u16string text;
    std::int32_t start, count;
    std::size_t from, to;
};

TEST(EditSelection, SelectsTheUnitsOfTheBytesItCounts) {
    const SelectionCase cases[] = {
        {kMixed, 0, 7, 0, 3},
        {kMixed, 0, 3, 0, 1},
        {kMixed, 0, 2, 0, 0},   // part of a character selects nothing of it
        {kMixed, 1, 3, 0, 2},   // a start inside a character falls back to its start
        {kMixed, 3, 1, 1, 2},
        {kMixed, 4, 100, 2, 3}, // past the end ends at the end
        {kMixed, 9, 1, 3, 3},
        {u"a\U0001F600b", 1, 4, 1, 3}, // a character beyond the plane: four bytes, two units
        {u"a\U0001F600b", 1, 3, 1, 1},
        {u"a\U0001F600b", 5, 1, 3, 4},
        {u"é€x", 2, 3, 1, 2},          // two bytes, then three
        {std::u16string(u"a") + char16_t(0xD800) + u"b", 1, 3, 1, 2}, // a lone surrogate: three, as U+FFFD
        {u"", 0, 5, 0, 0},
        // ASCII: a byte is a unit.
        {u"abc", 1, 1, 1, 2},
        {u"abc", 0, -1, 0, 3},
        // CJK beyond the plane: four bytes, two units, never parted.
        {u"\U0002A6A5中", 4, 3, 2, 3},
        {u"\U0002A6A5中", 2, 5, 0, 3},
        {u"\U0002A6A5中", 0, 3, 0, 0},
        // Combining sequences count their code points, as the texts' lengths
        // do: a mark may be selected apart from its letter, as the toolkits
        // themselves allow.
        {u"e\u0301x", 0, 1, 0, 1},
        {u"e\u0301x", 1, 2, 1, 2},
        {u"e\u0301x", 0, 2, 0, 1},  // the count ends inside the mark
        {u"e\u0301x", 0, -1, 0, 3},
        // A joined emoji: 4 + 3 + 4 bytes, 2 + 1 + 2 units.
        {u"\U0001F469\u200D\U0001F4BB", 0, 11, 0, 5},
        {u"\U0001F469\u200D\U0001F4BB", 4, 3, 2, 3},
        {u"\U0001F469\u200D\U0001F4BB", 0, 10, 0, 3},
    };
    for (const SelectionCase& c : cases) {
        ui::EditSelection selection;
        selection.setStart(c.start, c.text);
        selection.setCount(c.count, c.text);
        const ui::UnitRange range = selection.units(c.text);
        EXPECT_EQ(range.from, c.from) << "start " << c.start << " count " << c.count;
        EXPECT_EQ(range.to, c.to) << "start " << c.start << " count " << c.count;
    }
}

TEST(EditSelection, MinusOneAndOtherNegativesFollowTheirRules) {
    const std::u16string text = u"ab我"; // five bytes of UTF-8
    ui::EditSelection s;
    s.setCount(3, text);
    s.setStart(-1, text); // caret after the last character, nothing selected
    EXPECT_EQ(s.start(), 5);
    EXPECT_EQ(s.count(), 0);
    s.setCount(-1, text); // the whole text
    EXPECT_EQ(s.start(), 0);
    EXPECT_EQ(s.count(), 5);
    EXPECT_EQ(s.units(text).to, text.size());
    s.setStart(-4, text);
    EXPECT_EQ(s.start(), 0);
    EXPECT_EQ(s.count(), 5) << "a negative start other than -1 leaves the count";
    s.setCount(-2, text);
    EXPECT_EQ(s.count(), 0);
}

TEST(EditSelection, LengthCountsUtf8Bytes) {
    EXPECT_EQ(ui::utf8Length(u""), 0);
    EXPECT_EQ(ui::utf8Length(u"a\u00E9\u4E2D\U0001F600"), 1 + 2 + 3 + 4);
    EXPECT_EQ(ui::utf8Length(std::u16string(1, char16_t(0xDC00))), 3);
    EXPECT_EQ(ui::utf8Length(u"e\u0301\U0001F469\u200D\U0001F4BB"), 1 + 2 + 4 + 3 + 4);
}

} // namespace
