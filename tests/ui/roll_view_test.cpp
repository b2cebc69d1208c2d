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
    rollView view{96, 300, 100, 0, -1, false};  // two rows and a bit in sight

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
        {0x31, 2, 122, rollAction::none},  // a digit is the calculator's
    };
    for (const step& s : steps) {
        EXPECT_EQ(key(s.vk), s.action) << std::hex << s.vk;
        EXPECT_EQ(view.selected, s.selected) << std::hex << s.vk;
        EXPECT_EQ(view.scroll, s.scroll) << std::hex << s.vk;
    }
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
    EXPECT_EQ(rollCopyText(entries, view), "2026-12-19 14:03:07\t12 + 7 =\t19\r\n");
    EXPECT_EQ(key(rollKeyA, true), rollAction::moved);
    EXPECT_EQ(key(rollKeyA, true), rollAction::handled);
    EXPECT_EQ(key(rollKeyEnter), rollAction::handled);  // a whole roll is no number
    EXPECT_EQ(rollCopyText(entries, view), rollLines(entries));
    key(rollKeyUp);
    EXPECT_FALSE(view.all);
    EXPECT_EQ(key(0x56, true), rollAction::none);  // Ctrl+V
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
    EXPECT_EQ(rollClick(view, layout, 10, 80), rollAction::recall);
    EXPECT_EQ(view.selected, 1);
    EXPECT_EQ(view.scroll, 22);  // the clicked entry comes wholly into sight
    view.scroll = 0;
    EXPECT_EQ(rollClick(view, layout, 10, 5), rollAction::handled);
    EXPECT_EQ(view.selected, 1);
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
}

TEST(RollItemName, TapeResultAndTime) {
    EXPECT_EQ(rollItemName(entry(19, 14, "12 + 7 =", "19")), "12 + 7 = 19, 14:03");
    EXPECT_EQ(rollItemName(entry(19, 9, "100 USD→TL", "3.412,34")), "100 USD→TL = 3.412,34, 09:03");
    EXPECT_EQ(rollItemName(entry(19, 9, "", "5")), "5, 09:03");
}

TEST(RollPlace, BesideTheMainWindowWithinTheWorkArea) {
    const rect work{0, 0, 1920, 1040};
    struct Case {
        rect main;
        rect want;
    };
    const Case cases[] = {
        {{100, 50, 616, 703}, {616, 50, 932, 703}},      // room on the right
        {{1500, 50, 2016, 703}, {1184, 50, 1500, 703}},  // none: on the left
        {{200, 50, 1800, 703}, {1604, 50, 1920, 703}},   // no room either side
    };
    for (const Case& c : cases) {
        const rect r = rollPlace(c.main, work, 316);
        EXPECT_EQ(r.L, c.want.L);
        EXPECT_EQ(r.T, c.want.T);
        EXPECT_EQ(r.R, c.want.R);
        EXPECT_EQ(r.B, c.want.B);
    }
}

}  // namespace
}  // namespace kalvora
