// Keyboard, mouse, timers and the rate report, as the window procedure hands them over.
#include "tests/ui/shell_fixture.h"
#include "ui/keymap.h"

namespace kalvora {
namespace {

// Every row of the key-down tables reaches activate from the keyboard: the key flashes the
// button of its command (the sound and the command itself are activate's, tested there).
TEST_F(shellTest, EveryKeyDownRowReachesItsCommand) {
    struct Case {
        unsigned vk;
        bool ctrl, shift;
        const char* button;
    };
    const Case cases[] = {
        {0x4C, true, false, "mc"},       {0x50, true, false, "m+"},
        {0x51, true, false, "m-"},       {0x52, true, false, "mr"},
        {0x08, false, false, "back"},    {0x0D, false, false, "="},
        {0x1B, false, false, "ac"},      {0x2E, false, false, "c"},
        {0x70, false, false, "help"},    {0x71, false, false, "theme"},
        {0x72, false, false, "font"},    {0x73, false, false, "buttons"},
        {0x74, false, false, "refresh"}, {0x78, false, false, "sign"},
    };
    start();
    feeds.truncgilError = feeds.tcmbError = "offline";
    for (const Case& c : cases) {
        a->pointer.flash = -1;
        sys.ctrl = c.ctrl;
        sys.shift = c.shift;
        EXPECT_TRUE(a->onKeyDown(c.vk)) << c.button;
        EXPECT_EQ(a->pointer.flash, button(c.button)) << c.button;
    }
}

TEST_F(shellTest, KeysOutsideTheTablesGoToDefaultProcessing) {
    start();
    type("12");
    sys.ctrl = true;
    EXPECT_FALSE(a->onKeyDown(0x74));  // Ctrl+F5
    EXPECT_FALSE(a->onKeyDown(0x2D));  // Ctrl+Insert
    EXPECT_FALSE(a->onKeyDown(0x76));  // Ctrl+F7
    sys.ctrl = false;
    EXPECT_FALSE(a->onKeyDown(0x7A));  // F11
    EXPECT_FALSE(a->onKeyDown(0x43));  // C without Ctrl arrives as a character
    EXPECT_EQ(display(), "12");
    EXPECT_EQ(sys.count("invalidate"), 2);  // only the two digits repainted
}

TEST_F(shellTest, CtrlCCopiesWithoutSoundOrFlash) {
    start();
    type("12+7=");
    sys.clear();
    sys.sounds.clear();
    sys.ctrl = true;
    EXPECT_TRUE(a->onKeyDown(0x43));
    a->onChar(0x03);  // the control character that follows Ctrl+C
    EXPECT_EQ(sys.clipboard, "19");
    EXPECT_EQ(a->calc->Info, "Panoya kopyalandı: 19");
    EXPECT_TRUE(sys.sounds.empty());
    EXPECT_EQ(sys.count("setTimer 1 110"), 0);
    EXPECT_EQ(sys.calls.back(), "invalidate");
}

TEST_F(shellTest, KeyDownCommandsReachTheCalculator) {
    start();
    type("123");
    a->onKeyDown(0x08);  // Backspace
    EXPECT_EQ(display(), "12");
    a->onKeyDown(0x78);  // F9
    EXPECT_EQ(display(), "-12");
    type("+5");
    a->onKeyDown(0x0D);  // Enter
    EXPECT_EQ(display(), "-7");
    sys.ctrl = true;
    a->onKeyDown(0x50);  // Ctrl+P: M+
    sys.ctrl = false;
    a->onKeyDown(0x1B);  // Esc
    EXPECT_EQ(display(), "0");
    sys.ctrl = true;
    a->onKeyDown(0x52);  // Ctrl+R: MR
    EXPECT_EQ(display(), "-7");
    a->onKeyDown(0x51);  // Ctrl+Q: M-
    a->onKeyDown(0x4C);  // Ctrl+L: MC
    EXPECT_EQ(a->calc->Mem, Rat(0));
    sys.ctrl = false;
    type("45");
    a->onKeyDown(0x2E);  // Delete
    EXPECT_EQ(display(), "0");
}

// Every row of the character table reaches activate from the keyboard.
TEST_F(shellTest, EveryCharacterRowReachesItsCommand) {
    struct Case {
        unsigned c;
        bool shift;
        const char* button;
    };
    const Case cases[] = {
        {'0', false, "0"},   {'7', false, "7"},      {'%', false, "%"},     {'*', false, "*"},
        {'x', false, "*"},   {'X', false, "*"},      {0x00D7, false, "*"},  {'+', false, "+"},
        {',', false, "."},   {'.', false, "."},      {'-', false, "-"},     {0x2212, false, "-"},
        {'/', false, "/"},   {0x00F7, false, "/"},   {'=', false, "="},     {'a', false, "cur4"},
        {'A', true, "cur5"}, {'d', false, "cur0"},   {'D', true, "cur1"},   {'e', false, "cur2"},
        {'E', true, "cur3"}, {'g', false, "gt"},     {0x011E, false, "gt"}, {'k', false, "sqrt"},
        {'O', false, "avg"}, {0x00F6, false, "avg"}, {'s', false, "000"},   {0x015E, false, "000"},
        {'u', false, "mu"},  {0x00DC, false, "mu"},
    };
    start();
    for (const Case& c : cases) {
        a->pointer.flash = -1;
        sys.shift = c.shift;
        a->onChar(c.c);
        EXPECT_EQ(a->pointer.flash, button(c.button)) << c.c;
    }
}

TEST_F(shellTest, IgnoredCharactersChangeNothing) {
    start();
    type("5");
    sys.clear();
    for (unsigned c : {0x08u, 0x0Du, 0x1Bu, 0x03u, 0x20u, 0x62u})
        a->onChar(c);
    sys.ctrl = true;  // AltGr reports Ctrl down
    a->onChar('7');
    a->onChar(0x00D7);
    EXPECT_EQ(display(), "5");
    EXPECT_TRUE(sys.calls.empty());
}

TEST_F(shellTest, TypedArithmetic) {
    start();
    type("1,5x4=");
    EXPECT_EQ(display(), "6");
    a->onChar(0x2212);
    type("1=");
    EXPECT_EQ(display(), "5");
}

TEST_F(shellTest, MouseMoveTracksHoverAndStartsTheTooltipTimer) {
    start();
    auto [x, y] = centre("mu");
    a->onMouseMove(x, y);
    EXPECT_EQ(a->pointer.hover, button("mu"));
    EXPECT_TRUE(a->pointer.tracking);
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"trackLeave", "killTimer 4", "setTimer 4 1000",
                                                   "invalidate"}));
    // Within the same button: no new request, no restart of the timer, no repaint.
    sys.clear();
    a->onMouseMove(x + 1, y + 1);
    EXPECT_TRUE(sys.calls.empty());
    // A digit has no tooltip; the gap between keys is no button.
    auto [dx, dy] = centre("8");
    a->onMouseMove(dx, dy);
    EXPECT_EQ(a->pointer.hover, button("8"));
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"killTimer 4", "invalidate"}));
    sys.clear();
    a->onMouseMove(a->btnList[button("8")].rc.R, dy);  // the right edge is outside the face
    EXPECT_EQ(a->pointer.hover, -1);
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"killTimer 4", "invalidate"}));
}

TEST_F(shellTest, TooltipShowsAfterItsTimerUnlessTheButtonIsHeld) {
    start();
    auto [x, y] = centre("gt");
    a->onMouseMove(x, y);
    a->onTimer(tipTimer);
    EXPECT_EQ(a->pointer.tip, button("gt"));
    // Moving to another button hides it.
    auto [ox, oy] = centre("sqrt");
    a->onMouseMove(ox, oy);
    EXPECT_EQ(a->pointer.tip, -1);
    // Held down when the timer expires: nothing shows, and nothing is tried again.
    a->onLButtonDown(ox, oy);
    sys.clear();
    a->onTimer(tipTimer);
    EXPECT_EQ(a->pointer.tip, -1);
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"killTimer 4", "invalidate"}));
    a->onLButtonUp(ox, oy);
    a->onMouseMove(ox + 1, oy);
    EXPECT_EQ(sys.count("setTimer 4 1000"), 0);
}

TEST_F(shellTest, ClickActivatesOnReleaseOverTheSameKey) {
    start();
    auto [x, y] = centre("7");
    a->onLButtonDown(x, y);
    EXPECT_EQ(a->pointer.pressed, button("7"));
    EXPECT_EQ(sys.calls,
              (std::vector<std::string>{"killTimer 4", "playSound", "setCapture", "invalidate"}));
    EXPECT_EQ(display(), "0");  // nothing happens before the release
    sys.clear();
    a->onLButtonUp(x, y);
    EXPECT_EQ(a->pointer.pressed, -1);
    EXPECT_EQ(display(), "7");
    // No second sound and no flash for a click; capture is released first.
    EXPECT_EQ(sys.calls.front(), "releaseCapture");
    EXPECT_EQ(sys.count("playSound"), 0);
    EXPECT_EQ(a->pointer.flash, -1);
    // A double click arrives as two presses and releases: two digits.
    click("7");
    click("7");
    EXPECT_EQ(display(), "777");
}

TEST_F(shellTest, ReleaseElsewhereActivatesNothing) {
    start();
    struct Case {
        const char* down;
        int upX, upY;
    };
    auto [nx, ny] = centre("9");
    const auto& seven = a->btnList[button("7")].rc;
    const Case cases[] = {
        {"7", nx, ny},                    // another key
        {"7", seven.R + 2, seven.T + 5},  // the gap beside it
        {"7", -30, -40},                  // outside the window (signed coordinates)
    };
    for (const Case& c : cases) {
        auto [x, y] = centre(c.down);
        a->onLButtonDown(x, y);
        sys.clear();
        a->onLButtonUp(c.upX, c.upY);
        EXPECT_EQ(display(), "0");
        EXPECT_EQ(a->pointer.pressed, -1);
        EXPECT_EQ(sys.calls, (std::vector<std::string>{"releaseCapture", "invalidate"}));
    }
    // A press outside every button neither sounds nor captures.
    sys.clear();
    a->onLButtonDown(5, 5);
    EXPECT_EQ(a->pointer.pressed, -1);
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"killTimer 4", "invalidate"}));
}

TEST_F(shellTest, HeaderButtonClickSoundsAtThePress) {
    start();
    a->set->Sound = true;
    auto [x, y] = centre("help");
    a->onLButtonDown(x, y);
    ASSERT_EQ(sys.sounds.size(), 1u);
    EXPECT_EQ(sys.sounds[0], &a->clickWav);
    a->onLButtonUp(x, y);
    EXPECT_EQ(sys.boxCaption, "Yardım");
    EXPECT_EQ(sys.sounds.size(), 1u);
}

TEST_F(shellTest, MouseLeave) {
    start();
    auto [x, y] = centre("gt");
    a->onMouseMove(x, y);
    a->onTimer(tipTimer);
    sys.clear();
    a->onMouseLeave();
    EXPECT_FALSE(a->pointer.tracking);
    EXPECT_EQ(a->pointer.hover, -1);
    EXPECT_EQ(a->pointer.tip, -1);
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"killTimer 4", "invalidate", "invalidate"}));
    // The next move asks for a new leave notification.
    a->onMouseMove(x, y);
    EXPECT_EQ(sys.count("trackLeave"), 1);
}

TEST_F(shellTest, FlashTimerEndsTheFlash) {
    start();
    type("4");
    EXPECT_EQ(a->pointer.flash, button("4"));
    EXPECT_EQ(sys.count("setTimer 1 110"), 1);
    type("5");  // a new key moves the flash and restarts the timer
    EXPECT_EQ(a->pointer.flash, button("5"));
    EXPECT_EQ(sys.count("setTimer 1 110"), 2);
    sys.clear();
    a->onTimer(flashTimer);
    EXPECT_EQ(a->pointer.flash, -1);
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"killTimer 1", "invalidate"}));
}

TEST_F(shellTest, PeriodicTimerRefreshesAndFollowsTheSeason) {
    start("mevsim=1\r\n");
    EXPECT_EQ(themeName(), "Yaz");  // 1 July
    sys.now.tm_mon = 9;             // October: autumn
    feeds.hold();
    a->onTimer(rateTimer);
    EXPECT_TRUE(a->refresher.loading());
    EXPECT_EQ(themeName(), "Sonbahar");
    EXPECT_EQ(sys.calls.back(), "invalidate");
    feeds.release();
    deliverReports();
}

TEST_F(shellTest, UnknownTimerOnlyRepaints) {
    start();
    a->onTimer(2);
    EXPECT_EQ(sys.calls, std::vector<std::string>{"invalidate"});
}

TEST_F(shellTest, RatesReportedSetsTheStatusOnlyForAManualFetch) {
    const char* const oldRates = "Kurlar alınamadı. Son alınan kurlar kullanılıyor.";
    const char* const noRates = "Kurlar alınamadı. Kayıtlı kur yok.";
    auto record = [](bool ready, bool cached) {
        Rates r;
        r.USD = Rat(30);
        if (ready) r.EUR = Rat(32);
        r.Cached = cached;
        return std::make_shared<const Rates>(r);
    };
    struct Case {
        bool manual, ok;
        RatesPtr rates;  // the rates in use when the report arrives
        const char* info;
    };
    const Case cases[] = {
        {true, true, record(true, false), "Kurlar güncellendi."},
        {true, false, record(true, false), oldRates},  // fetched earlier in this run
        {true, false, record(true, true), oldRates},   // from the settings file
        {true, false, nullptr, noRates},
        {true, false, record(false, true), noRates},  // a dollar alone converts nothing
        {false, true, record(true, false), "önce"},
        {false, false, record(true, false), "önce"},
        {false, false, nullptr, "önce"},
    };
    for (const Case& c : cases) {
        start();
        a->refresher.useCached(c.rates, "");
        a->calc->Info = "önce";
        a->onRatesReported(c.manual, c.ok);
        EXPECT_EQ(a->calc->Info, c.info);
        EXPECT_EQ(sys.calls, std::vector<std::string>{"invalidate"});
    }
}

TEST_F(shellTest, HideTip) {
    start();
    a->hideTip();
    EXPECT_EQ(sys.calls, std::vector<std::string>{"killTimer 4"});
    a->pointer.tip = 3;
    sys.clear();
    a->hideTip();
    EXPECT_EQ(a->pointer.tip, -1);
    EXPECT_EQ(sys.calls, (std::vector<std::string>{"killTimer 4", "invalidate"}));
}

}  // namespace
}  // namespace kalvora
