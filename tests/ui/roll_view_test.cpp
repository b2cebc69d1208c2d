// The roll window's view: rows, scrolling, the selection's keys, hits, names, the copied text and
// the window's place.
#include <gtest/gtest.h>

#include <vector>

#include "ui/roll_view.h"

namespace kalvora {
namespace {

RollEntry entry(int day, int hour, const std::string& tape, const std::string& result) {
    return RollEntry{RollTime{2026, 12, day, hour, 3, 7}, tape, result, {}};
}

// Three entries on the 18th and two on the 19th: five entry rows of 46 and two headings of 30
// at 96 dpi.
std::vector<RollEntry> twoDays() {
    return {entry(18, 9, "1 + 1 =", "2"), entry(18, 10, "2 + 2 =", "4"),
            entry(18, 23, "3 + 3 =", "6"), entry(19, 0, "4 + 4 =", "8"),
            entry(19, 14, "12 + 7 =", "19")};
}

TEST(RollLayout, AHeadingStartsEveryDay) {
    const rollLayout l = layoutRoll(twoDays(), 96);
    ASSERT_EQ(l.rows.size(), 7u);
    const bool headings[] = {true, false, false, false, true, false, false};
    const int tops[] = {0, 30, 76, 122, 168, 198, 244};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(l.rows[i].heading, headings[i]) << i;
        EXPECT_EQ(l.rows[i].top, tops[i]) << i;
    }
    EXPECT_EQ(l.rows[4].entry, 3);  // the heading of the entry it stands above
    EXPECT_EQ(l.entryRow, (std::vector<int>{1, 2, 3, 5, 6}));
    EXPECT_EQ(l.contentHeight, 290);
    // At 144 dpi every row is half as high again.
    EXPECT_EQ(layoutRoll(twoDays(), 144).contentHeight, 435);
    EXPECT_EQ(layoutRoll({}, 96).contentHeight, 0);
}

class rollViewTest : public ::testing::Test {
  protected:
    std::vector<RollEntry> entries = twoDays();
    rollLayout layout = layoutRoll(entries, 96);
    rollView view = inSight();  // two rows and a bit in sight

    static rollView inSight() {
        rollView v;
        v.width = 300;
        v.height = 100;
        return v;
    }

    rollAction key(unsigned vk, bool ctrl = false) { return rollKey(view, layout, vk, ctrl); }
};

TEST_F(rollViewTest, ScrollStaysWithinThePaper) {
    EXPECT_EQ(maxScroll(view, layout), 190);
    scrollToEnd(view, layout);
    EXPECT_EQ(view.scroll, 190);
    view.scroll = 1000;
    clampScroll(view, layout);
    EXPECT_EQ(view.scroll, 190);
    view.height = 500;  // taller than the paper: nothing to scroll
    clampScroll(view, layout);
    EXPECT_EQ(view.scroll, 0);
}

TEST_F(rollViewTest, KeysMoveTheSelectionIntoSight) {
    scrollToEnd(view, layout);
    struct step {
        unsigned vk;
        int selected;
        int scroll;
        rollAction action;
    };
    const step steps[] = {
        {rollKeyUp, 4, 190, rollAction::moved},  // from none: the newest
        {rollKeyUp, 3, 168, rollAction::moved},  // its day's heading comes into sight with it
        {rollKeyUp, 2, 122, rollAction::moved},
        {rollKeyHome, 0, 0, rollAction::moved},       // heading of the first day included
        {rollKeyUp, 0, 0, rollAction::handled},       // at the top: nothing moves
        {rollKeyPageDown, 2, 68, rollAction::moved},  // a page is two entries here
        {rollKeyEnd, 4, 190, rollAction::moved},
        {rollKeyDown, 4, 190, rollAction::handled},
        {rollKeyPageUp, 2, 122, rollAction::moved},
        {rollKeyEnter, 2, 122, rollAction::recall},
        {rollKeyEscape, 2, 122, rollAction::close},
        {rollKeyF6, 2, 122, rollAction::close},
    };
    for (const step& s : steps) {
        EXPECT_EQ(key(s.vk), s.action) << std::hex << s.vk;
        EXPECT_EQ(view.selected, s.selected) << std::hex << s.vk;
        EXPECT_EQ(view.scroll, s.scroll) << std::hex << s.vk;
    }
}

// Enter recalls only an entry the user chose; with none it is the calculator's "=", and every
// key that goes on to the calculator gives the selection up, so "+100" then Enter computes.
TEST_F(rollViewTest, EnterRecallsOnlyAChosenEntryAndPassedKeysGiveTheChoiceUp) {
    struct step {
        unsigned vk;
        bool ctrl;
        rollAction action;
        int selected;
    };
    const step steps[] = {
        {rollKeyEnter, false, rollAction::none, -1},  // nothing chosen: "=" for the calculator
        {rollKeyUp, false, rollAction::moved, 4},
        {rollKeyShift, false, rollAction::none, 4},    // Shift before "+" keeps the choice
        {rollKeyControl, true, rollAction::none, 4},   // and Ctrl before Ctrl+C
        {rollKeyEnter, false, rollAction::recall, 4},  // the keypad's Enter is the same key
        {0xBB, false, rollAction::none, -1},           // "+": the calculator's
        {rollKeyEnter, false, rollAction::none, -1},
        {rollKeyDown, false, rollAction::moved, 3},  // the first in sight
        {0x50, true, rollAction::none, -1},          // Ctrl+P (M+) is the calculator's too
        {rollKeyHome, false, rollAction::moved, 0},
        {0x31, false, rollAction::none, -1},  // a digit
        {rollKeyA, true, rollAction::moved, -1},
        {rollKeyEnter, false, rollAction::none, -1},  // a whole roll is no number: "="
    };
    for (const step& s : steps) {
        EXPECT_EQ(key(s.vk, s.ctrl), s.action) << std::hex << s.vk;
        EXPECT_EQ(view.selected, s.selected) << std::hex << s.vk;
    }
    EXPECT_FALSE(view.all);  // the last Enter went on and gave the whole roll up
}

TEST_F(rollViewTest, DownFromNoSelectionStartsAtTheTopInSight) {
    view.scroll = 100;  // entry 1 (from 76) partly in sight, entry 2 (from 122) wholly
    EXPECT_EQ(key(rollKeyDown), rollAction::moved);
    EXPECT_EQ(view.selected, 2);
}

TEST_F(rollViewTest, CtrlASelectsAllForCopyingUntilTheSelectionMoves) {
    EXPECT_EQ(key(rollKeyC, true), rollAction::copy);
    EXPECT_EQ(rollCopyText(entries, view), "");  // nothing selected: nothing to copy
    key(rollKeyEnd);
    // One entry as the roll shows it; the whole roll as the file's lines.
    EXPECT_EQ(rollCopyText(entries, view), "12 + 7 = 19");
    EXPECT_EQ(key(rollKeyA, true), rollAction::moved);
    EXPECT_EQ(key(rollKeyA, true), rollAction::handled);
    EXPECT_EQ(rollCopyText(entries, view), rollLines(entries));
    key(rollKeyUp);
    EXPECT_FALSE(view.all);
    EXPECT_EQ(key(0x56, true), rollAction::none);  // Ctrl+V: the calculator's paste
    const std::vector<RollEntry> shown = {entry(19, 9, "12 × 8,75 =", "105"),
                                          entry(19, 9, "100 USD→TL", "3.412,34")};
    EXPECT_EQ(rollShownText(shown[0]), "12 × 8,75 = 105");
    EXPECT_EQ(rollShownText(shown[1]), "100 USD→TL = 3.412,34");
}

TEST_F(rollViewTest, CtrlSSavesTheRoll) {
    EXPECT_EQ(key(rollKeyS, true), rollAction::save);
    EXPECT_EQ(key(rollKeyS), rollAction::none);  // S alone is the calculator's "000"
}

TEST_F(rollViewTest, WheelClickAndHit) {
    EXPECT_EQ(rollWheel(view, layout, -120), rollAction::moved);  // towards the newer
    EXPECT_EQ(view.scroll, 138);
    EXPECT_EQ(rollWheel(view, layout, -240), rollAction::moved);
    EXPECT_EQ(view.scroll, 190);
    EXPECT_EQ(rollWheel(view, layout, -120), rollAction::handled);
    EXPECT_EQ(rollWheel(view, layout, 60), rollAction::moved);  // half a notch
    EXPECT_EQ(view.scroll, 121);

    view.scroll = 0;
    EXPECT_EQ(rollHit(view, layout, 10, 10), -1);  // the heading
    EXPECT_EQ(rollHit(view, layout, 10, 30), 0);
    EXPECT_EQ(rollHit(view, layout, 10, 75), 0);
    EXPECT_EQ(rollHit(view, layout, 10, 76), 1);
    EXPECT_EQ(rollHit(view, layout, 300, 40), -1);  // right of the client
    // A click only selects; a double click recalls; neither does anything off the entries.
    EXPECT_EQ(rollClick(view, layout, 10, 80), rollAction::moved);
    EXPECT_EQ(view.selected, 1);
    EXPECT_EQ(view.scroll, 22);  // the clicked entry comes wholly into sight
    EXPECT_EQ(rollClick(view, layout, 10, 60), rollAction::handled);  // the same entry again
    view.scroll = 0;
    EXPECT_EQ(rollClick(view, layout, 10, 5), rollAction::handled);
    EXPECT_EQ(rollDoubleClick(view, layout, 10, 5), rollAction::handled);
    EXPECT_EQ(view.selected, 1);
    EXPECT_EQ(rollDoubleClick(view, layout, 10, 40), rollAction::recall);
    EXPECT_EQ(view.selected, 0);
    view.selected = 1;
    rollRightClick(view, layout, 10, 40);
    EXPECT_EQ(view.selected, 0);

    const rect place = entryPlace(view, layout, 1);
    EXPECT_EQ(place.T, 76);
    EXPECT_EQ(place.B, 122);
    EXPECT_EQ(place.R, 300);

    std::vector<RollEntry> none;
    rollLayout empty = layoutRoll(none, 96);
    rollView v;
    EXPECT_EQ(rollKey(v, empty, rollKeyUp, false), rollAction::handled);
    EXPECT_EQ(v.selected, -1);
    EXPECT_EQ(rollKey(v, empty, rollKeyA, true), rollAction::handled);
    EXPECT_FALSE(v.all);
    EXPECT_EQ(rollKey(v, empty, rollKeyS, true), rollAction::handled);  // nothing to save
}

// Tapes too long for their line: every amount stays in sight, each with the operator before it.
TEST(WrapTape, LongTapesBreakBeforeTheirOperatorsAndKeepEveryAmount) {
    // Seven pixels a character (a code point), as a plain measure.
    const rollTextWidth measure = [](std::string_view text) {
        int n = 0;
        for (unsigned char c : text)
            n += (c & 0xC0) != 0x80;
        return 7 * n;
    };
    const auto joined = [](const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& l : lines)
            all += (all.empty() ? "" : " ") + l;
        return all;
    };
    const std::string fifteen =
        "1.250 + 45 + 310,25 + 88 + 5.600 + 72,3 + 19 + 4.400,5 + 12 + 960 + 33,75 + 1.000 + "
        "7 + 250 + 18 =";
    const std::vector<std::string> lines = wrapTape(fifteen, 150, 200, measure);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(joined(lines), fifteen);
    EXPECT_EQ(lines.front().rfind("1.250 + 45", 0), 0u);
    EXPECT_LE(measure(lines.front()), 150);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("+ ", 0), 0u) << lines[i];
        EXPECT_LE(measure(lines[i]), 200) << lines[i];
        // Full lines: the next line's first group would not have fitted.
        if (i + 1 < lines.size()) {
            const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' ', 2));
            EXPECT_GT(measure(lines[i] + " " + next), 200) << lines[i];
        }
    }
    EXPECT_EQ(lines.back().substr(lines.back().size() - 5), " 18 =");

    // An average: "ORT(" stays with its first amount, whole.
    const std::vector<std::string> average = wrapTape("ORT(12.500 + 3 + 4) =", 70, 70, measure);
    EXPECT_EQ(average, (std::vector<std::string>{"ORT(12.500", "+ 3 + 4) ="}));
    // What fits is one line as it is; an amount wider than its line stands alone on it.
    EXPECT_EQ(wrapTape("12 × 8,75 =", 100, 100, measure),
              (std::vector<std::string>{"12 × 8,75 ="}));
    EXPECT_EQ(wrapTape("12.345.678.901 − 5 =", 50, 50, measure),
              (std::vector<std::string>{"12.345.678.901", "− 5 ="}));
    EXPECT_EQ(wrapTape("100 USD→TL", 20, 20, measure), (std::vector<std::string>{"100 USD→TL"}));
    EXPECT_EQ(wrapTape("", 20, 20, measure), (std::vector<std::string>{""}));
}

TEST(RollLayout, AnEntryGrowsByALineForEachFurtherTapeLine) {
    const std::vector<RollEntry> entries = {entry(19, 9, "1 + 1 =", "2"), entry(19, 9, "long", "5"),
                                            entry(19, 9, "2 =", "2")};
    const rollLayout l =
        layoutRoll(entries, 144, [](const RollEntry& e) { return e.Tape == "long" ? 3 : 1; });
    ASSERT_EQ(l.rows.size(), 4u);
    EXPECT_EQ(l.rows[1].height, 69);
    EXPECT_EQ(l.rows[2].height, 69 + 2 * 26);  // 17 units at 144 dpi, twice
    EXPECT_EQ(l.rows[3].top, l.rows[2].top + l.rows[2].height);
    EXPECT_EQ(l.contentHeight, 45 + 69 + 121 + 69);
}

TEST(RollItemName, TapeResultAndTime) {
    EXPECT_EQ(rollItemName(entry(19, 14, "12 + 7 =", "19")), "12 + 7 = 19, 14:03");
    EXPECT_EQ(rollItemName(entry(19, 9, "100 USD→TL", "3.412,34")), "100 USD→TL = 3.412,34, 09:03");
    EXPECT_EQ(rollItemName(entry(19, 9, "", "5")), "5, 09:03");
}

TEST(RollPlace, BesideTheMainWindowNarrowedOrBelowItsDisplay) {
    const rect work{0, 0, 1920, 1040};
    struct Case {
        rect main;
        rect want;
    };
    // 316 pixels wide, at least 216; the display ends at 250.
    const Case cases[] = {
        {{100, 50, 616, 703}, {616, 50, 932, 703}},      // room on the right
        {{1500, 50, 2016, 703}, {1184, 50, 1500, 703}},  // none: on the left
        {{1604, 50, 1904, 703}, {1288, 50, 1604, 703}},  // the left at its whole width
        {{250, 50, 1660, 703}, {1660, 50, 1920, 703}},   // narrowed on the right (260 > 250)
        {{260, 50, 1670, 703}, {0, 50, 260, 703}},       // narrowed on the left (260 > 250)
        {{200, 50, 1720, 703}, {1704, 250, 1920, 703}},  // over the keys at the right edge
        {{210, 50, 1720, 703}, {0, 250, 216, 703}},      // the left has more room
        {{0, 300, 1920, 900}, {1704, 300, 1920, 900}},   // a display above the window's top
    };
    for (const Case& c : cases) {
        const rect r = rollPlace(c.main, 250, work, 316, 216);
        EXPECT_EQ(r.L, c.want.L) << c.main.L;
        EXPECT_EQ(r.T, c.want.T) << c.main.L;
        EXPECT_EQ(r.R, c.want.R) << c.main.L;
        EXPECT_EQ(r.B, c.want.B) << c.main.L;
    }
    // 1366 × 768 at 144 dpi: the calculator laid out smaller, 600 wide and centred, 383 free on
    // either side; the roll at 115 dpi would be 360 + 26 wide: it goes at the right, narrowed
    // to the 383 pixels there, and covers nothing of the calculator.
    const rect laptop{0, 0, 1366, 768};
    const rect main{383, 20, 983, 760};
    const rect r = rollPlace(main, 300, laptop, 386, 266);
    EXPECT_EQ(r.L, 983);
    EXPECT_EQ(r.T, 20);
    EXPECT_EQ(r.R, 1366);
}

TEST(RollPlace, TheWidthKeptInUnits) {
    EXPECT_EQ(rollWidthOf(300, 96), 300);
    EXPECT_EQ(rollWidthOf(360, 144), 240);
    EXPECT_EQ(rollWidthOf(361, 144), 241);  // 240.67
    EXPECT_EQ(rollWidthOf(100, 96), kRollWidthMin);
    EXPECT_EQ(rollWidthOf(100000, 96), kRollWidthMax);
}

}  // namespace
}  // namespace kalvora
