// The keyboard focus in the shell, against the recording platform: the reading order that Tab
// and Shift+Tab follow and wrap around, Space pressing the focused button as a click does only
// while the ring shows, the keyboard cues (shown by Tab, hidden by a click, as the system
// reports them), the Menu key, and the key map keeping its meaning whatever has the focus.
#include "ui/focus.h"

#include <string>
#include <vector>

#include "tests/ui/shell_fixture.h"

namespace kalvora {
namespace {

constexpr unsigned tab = 0x09, space = 0x20, enter = 0x0D;

// Written out from the rule: the header buttons left to right, the conversion row, the memory
// row, then the keypad row by row, left to right, "+" in the row of its top.
const std::vector<std::string> expectedOrder = {
    "refresh", "font", "buttons", "theme", "settings", "help",        // header
    "cur0",    "cur1", "cur2",    "cur3",  "cur4",     "cur5",        // conversions
    "mc",      "mr",   "m-",      "m+",    "sqrt",     "avg",  "gt",  // memory
    "sign",    "7",    "8",       "9",     "mu",       "%",           // keypad
    "back",    "4",    "5",       "6",     "*",        "/",           //
    "c",       "1",    "2",       "3",     "+",        "-",           //
    "ac",      "0",    "000",     ".",     "=",                       //
};

class focusTest : public shellTest {
  protected:
    std::string focused() const {
        return a->pointer.focus < 0 ? "" : a->btnList[a->pointer.focus].ID;
    }
    // Tab until the button has the focus (at most once round).
    void tabTo(const std::string& id) {
        for (int i = 0; i < 42 && focused() != id; ++i)
            a->onKeyDown(tab);
        ASSERT_EQ(focused(), id);
    }
    // Space as the keyboard sends it: the key-down, its character, the key-up.
    void pressSpace() {
        a->onKeyDown(space);
        a->onChar(space);
        a->onKeyUp(space);
    }
};

TEST_F(focusTest, TabFollowsTheReadingOrderAtEveryDpiAndWrapsBothWays) {
    for (double dpi : {96.0, 144.0}) {
        SCOPED_TRACE(dpi);
        start("", dpi);
        std::vector<std::string> order;
        for (int i : readingOrder(a->btnList))
            order.push_back(a->btnList[i].ID);
        EXPECT_EQ(order, expectedOrder);

        // The focus waits, hidden, on "=": the first Tab shows it on the first button.
        EXPECT_EQ(focused(), "=");
        EXPECT_FALSE(a->pointer.focusCues);
        for (std::size_t i = 0; i < expectedOrder.size(); ++i) {
            EXPECT_TRUE(a->onKeyDown(tab));
            EXPECT_EQ(focused(), expectedOrder[i]) << i;
        }
        a->onKeyDown(tab);
        EXPECT_EQ(focused(), "refresh");  // round again
        sys.shift = true;
        a->onKeyDown(tab);
        EXPECT_EQ(focused(), "=");  // and back over the start
        a->onKeyDown(tab);
        EXPECT_EQ(focused(), ".");
        sys.shift = false;
        EXPECT_TRUE(a->pointer.focusCues);
        // The system heard of the cues once, at the first Tab; each move repaints.
        EXPECT_EQ(sys.count("focusCues show"), 1);
        EXPECT_EQ(sys.count("focusCues hide"), 0);
        EXPECT_EQ(sys.count("invalidate"), 45);
        // Nothing else happened: no sound, no flash, no command.
        EXPECT_TRUE(sys.sounds.empty());
        EXPECT_EQ(a->pointer.flash, -1);
        EXPECT_EQ(display(), "0");
    }
    // Stepping from no button at all starts at either end; an empty table has none.
    EXPECT_EQ(stepFocus(a->btnList, -1, 1), button("refresh"));
    EXPECT_EQ(stepFocus(a->btnList, -1, -1), button("="));
    EXPECT_EQ(stepFocus({}, 3, 1), -1);
}

TEST_F(focusTest, SpacePressesTheFocusedButtonAsAClickOnlyWhileTheRingShows) {
    start();
    // Hidden: nothing is pressed, not even "=", on which the focus waits.
    type("12+7");
    sys.clear();
    EXPECT_TRUE(a->onKeyDown(space));
    a->onChar(space);  // the character that follows the key
    EXPECT_TRUE(sys.calls.empty());
    EXPECT_EQ(display(), "7");

    EXPECT_FALSE(a->onKeyUp(space));  // its release is nobody's either

    a->onKeyDown(0x1B);  // Esc
    tabTo("7");
    sys.clear();
    sys.sounds.clear();
    // Down: the key sounds and shows pressed; the press itself waits for the release, so the
    // Space character that follows the key-down is gone before anything opens.
    a->onKeyDown(space);
    a->onChar(space);
    EXPECT_EQ(display(), "0");
    EXPECT_EQ(a->pointer.flash, button("7"));
    EXPECT_EQ(sys.sounds.size(), 1u);
    // Held down, the key repeats; the button is pressed once, at the release.
    a->onKeyDown(space, true);
    EXPECT_EQ(display(), "0");
    EXPECT_TRUE(a->onKeyUp(space));
    EXPECT_EQ(display(), "7");
    EXPECT_EQ(sys.sounds.size(), 1u);
    EXPECT_EQ(sys.count("setTimer 1 110"), 1);  // the pressed look a moment longer
    EXPECT_FALSE(a->onKeyUp(space));            // one release, one press

    // A Tab while Space is held leaves the key unpressed; so does losing the window's focus.
    a->onKeyDown(space);
    a->onKeyDown(tab);
    EXPECT_EQ(a->pointer.flash, -1);
    a->onKeyUp(space);
    a->onKeyDown(space);
    a->onWindowFocus(false);
    a->onKeyUp(space);
    EXPECT_EQ(display(), "7");
    a->onWindowFocus(true);

    tabTo("+");
    pressSpace();
    type("5");
    a->onKeyDown(enter);
    EXPECT_EQ(display(), "12");
    EXPECT_EQ(focused(), "+");  // Enter is "=", whatever has the focus

    // A header button opens its menu at its anchor, as a click does (F2 would step the theme).
    const int theme = a->looks.theme;
    tabTo("theme");
    a->onKeyDown(space);
    EXPECT_TRUE(sys.lastMenu.empty());  // not yet: the menu opens at the release
    a->onKeyUp(space);
    const rect& anchor = a->btnList[button("theme")].rc;
    EXPECT_EQ(sys.menuX, anchor.L);
    EXPECT_EQ(sys.menuY, anchor.B + a->s(2));
    EXPECT_EQ(sys.lastMenu.size(), themes().size());
    EXPECT_EQ(a->looks.theme, theme);
    tabTo("help");
    pressSpace();
    EXPECT_EQ(sys.boxCaption, "Yardım");
}

TEST_F(focusTest, TheKeyMapKeepsItsMeaningWhileTheRingShows) {
    start();
    tabTo("5");
    type("12+7");
    a->onKeyDown(enter);
    EXPECT_EQ(display(), "19");
    type("123");
    a->onKeyDown(0x08);  // Backspace
    a->onKeyDown(0x78);  // F9
    EXPECT_EQ(display(), "-12");
    sys.ctrl = true;
    a->onKeyDown(0x50);  // Ctrl+P: M+
    EXPECT_EQ(a->pointer.flash, button("m+"));
    EXPECT_FALSE(a->onKeyDown(tab));    // Ctrl+Tab is not the window's
    EXPECT_FALSE(a->onKeyDown(space));  // nor Ctrl+Space
    sys.ctrl = false;
    a->onKeyDown(0x1B);  // Esc
    EXPECT_EQ(display(), "0");
    a->onKeyDown(0x70);  // F1
    EXPECT_EQ(sys.boxCaption, "Yardım");
    EXPECT_EQ(focused(), "5");
    EXPECT_TRUE(a->pointer.focusCues);
}

TEST_F(focusTest, CuesShowOnTabHideOnAClickAndFollowTheSystem) {
    start();
    a->onWindowFocus(true);
    EXPECT_EQ(ringButton(*a), -1);  // hidden until the keyboard moves the focus
    a->onKeyDown(tab);
    EXPECT_EQ(ringButton(*a), button("refresh"));

    // A click hides the ring and gives the clicked key the focus; the next Tab goes on from it.
    sys.clear();
    click("5");
    EXPECT_EQ(display(), "5");
    EXPECT_FALSE(a->pointer.focusCues);
    EXPECT_EQ(ringButton(*a), -1);
    EXPECT_EQ(sys.count("focusCues hide"), 1);
    a->onKeyDown(tab);
    EXPECT_EQ(focused(), "6");
    EXPECT_EQ(ringButton(*a), button("6"));
    // A click beside every key hides it too, and leaves the focus where it was.
    a->onLButtonDown(92, 350);
    a->onLButtonUp(92, 350);
    EXPECT_FALSE(a->pointer.focusCues);
    EXPECT_EQ(focused(), "6");
    // Space now presses nothing.
    pressSpace();
    EXPECT_EQ(display(), "5");

    // The system's word (another program, Windows itself) shows or hides the ring without a
    // request back; its answer to the shell's own request changes nothing.
    sys.clear();
    a->onFocusCues(true);
    EXPECT_EQ(ringButton(*a), button("6"));
    EXPECT_EQ(sys.calls, std::vector<std::string>{"invalidate"});
    sys.clear();
    a->onFocusCues(true);
    EXPECT_TRUE(sys.calls.empty());
    a->onFocusCues(false);
    EXPECT_EQ(ringButton(*a), -1);

    // The ring shows only while the window has the keyboard focus; the cues stay as they were.
    a->onKeyDown(tab);
    a->onWindowFocus(false);
    EXPECT_EQ(ringButton(*a), -1);
    EXPECT_TRUE(a->pointer.focusCues);
    a->onWindowFocus(true);
    EXPECT_EQ(ringButton(*a), button("*"));
}

TEST_F(focusTest, MenuKeyOpensTheSettingsMenuAtTheGearAsAClickDoes) {
    start();
    sys.menuChoice = 301;  // "Tuş sesleri"
    a->onMenuKey();
    const rect& gear = a->btnList[button("settings")].rc;
    EXPECT_EQ(sys.menuX, gear.L);
    EXPECT_EQ(sys.menuY, gear.B + a->s(2));
    ASSERT_EQ(sys.lastMenu.size(), 13u);
    EXPECT_EQ(sys.lastMenu[0].text, "Mevsime göre tema");
    EXPECT_EQ(a->calc->Info, "Tuş sesleri kapalı.");
    EXPECT_TRUE(iniHas("ses=0"));
    // Pressed from the keyboard: the gear flashes; the focus and the cues stay as they were.
    EXPECT_EQ(a->pointer.flash, button("settings"));
    EXPECT_EQ(focused(), "=");
    EXPECT_FALSE(a->pointer.focusCues);

    // The same menu at the same place as a click on the gear.
    const std::vector<menuItem> fromKey = sys.lastMenu;
    sys.lastMenu.clear();
    sys.menuX = sys.menuY = 0;
    click("settings");
    EXPECT_EQ(sys.menuX, gear.L);
    EXPECT_EQ(sys.menuY, gear.B + a->s(2));
    ASSERT_EQ(sys.lastMenu.size(), fromKey.size());
    for (std::size_t i = 0; i < fromKey.size(); ++i)
        EXPECT_EQ(sys.lastMenu[i].text, fromKey[i].text) << i;
    EXPECT_EQ(a->calc->Info, "Tuş sesleri açık.");
}

TEST_F(focusTest, AScreenReaderMovesTheSameFocus) {
    start();
    a->focusButton(button("9"));
    EXPECT_EQ(focused(), "9");
    EXPECT_TRUE(a->pointer.focusCues);
    EXPECT_EQ(sys.count("focusCues show"), 1);
    a->onKeyDown(tab);
    EXPECT_EQ(focused(), "mu");
    a->focusDisplay();
    EXPECT_FALSE(a->pointer.focusCues);
    EXPECT_EQ(focused(), "mu");  // Tab goes on from it
    a->focusButton(42);          // no such button
    EXPECT_EQ(focused(), "mu");
    EXPECT_FALSE(a->pointer.focusCues);
}

}  // namespace
}  // namespace kalvora
