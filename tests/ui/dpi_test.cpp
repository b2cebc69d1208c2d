// A change of the window's dpi while it is open: the record ends as a fresh start at the new dpi
// would have it (dpi, key table, window size), and what the user did is kept.
#include <algorithm>
#include <limits>

#include "tests/ui/shell_fixture.h"

namespace kalvora {
namespace {

std::vector<rect> faces(const app& a) {
    std::vector<rect> out;
    for (const button& b : a.btnList)
        out.push_back(b.rc);
    return out;
}

bool sameFaces(const std::vector<rect>& x, const std::vector<rect>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const rect& p, const rect& q) {
        return p.L == q.L && p.T == q.T && p.R == q.R && p.B == q.B;
    });
}

TEST_F(shellTest, EachChangeEndsAsAFreshStartAtTheNewDpi) {
    for (const char* theme : {"Koyu gri", "Kış"}) {
        const std::string ini = std::string("tema=") + theme + "\r\n";
        start(ini, 96);
        // 72 and 0 are not screen dpis a window can have: they count as 96.
        for (double dpi : {120.0, 144.0, 192.0, 96.0, 72.0, 0.0, 144.0}) {
            sys.clear();
            a->onDpiChanged(dpi, -30, 40);
            fakePlatform freshSys;
            app fresh(freshSys);
            fresh.initState(settingsFrom(ini));
            fresh.initKeys(dpi);
            EXPECT_EQ(a->dpi, fresh.dpi) << theme << " " << dpi;
            EXPECT_TRUE(sameFaces(faces(*a), faces(fresh))) << theme << " " << dpi;
            const std::string size =
                std::to_string(fresh.clientWidth()) + " " + std::to_string(fresh.clientHeight());
            EXPECT_EQ(sys.count("moveClient -30 40 " + size), 1) << theme << " " << dpi;
            EXPECT_EQ(sys.calls.back(), "invalidate") << theme << " " << dpi;
        }
    }
    // At 120 dpi key "7" has (121, 420, 208, 490), the window 625 x 768.
    a->onDpiChanged(120, 0, 0);
    const rect& r = a->btnList[button("7")].rc;
    EXPECT_EQ((std::vector<int>{r.L, r.T, r.R, r.B}), (std::vector<int>{121, 420, 208, 490}));
    EXPECT_EQ(a->clientWidth(), 625);
}

TEST_F(shellTest, DpiChangeKeepsTheWorkAndClearsHoverAndTooltip) {
    start("tema=Zebra\r\nyazi=2\r\nbuton=KESKİN\r\n");
    type("5");
    a->activate("m+", false);
    type("12+7");
    auto [x, y] = centre("9");
    a->onMouseMove(x, y);
    a->onTimer(tipTimer);
    ASSERT_EQ(a->pointer.tip, button("9"));
    a->pointer.flash = button("+");
    const std::string before = ini();
    const std::string tape = a->calc->Tape();
    sys.clear();

    a->onDpiChanged(144, 10, 20);
    EXPECT_EQ(display(), "7");
    EXPECT_EQ(a->calc->Tape(), tape);
    EXPECT_FALSE(a->calc->Mem.is_zero());
    EXPECT_EQ(themeName(), "Zebra");
    EXPECT_EQ(a->looks.font_, displayFace::book);
    EXPECT_EQ(a->looks.btnStyle, keyStyle::sharp);
    EXPECT_EQ(a->pointer.flash, button("+"));
    EXPECT_EQ(ini(), before);  // nothing saved
    EXPECT_EQ(a->pointer.hover, -1);
    EXPECT_EQ(a->pointer.tip, -1);
    EXPECT_EQ(sys.count("killTimer " + std::to_string(tipTimer)), 1);

    // The keys answer at their new places, and a menu hangs below its button's new corner.
    click("=");
    EXPECT_EQ(display(), "19");
    a->activate("theme", false);
    EXPECT_EQ(sys.menuX, 555);  // s(370) at 144 dpi
    EXPECT_EQ(sys.menuY, 75);   // s(22 + 26) + s(2)
    auto [nx, ny] = centre("9");
    EXPECT_GT(nx, x);
    a->onMouseMove(nx, ny);
    EXPECT_EQ(a->pointer.hover, button("9"));
}

// Windows' scales run from 100 % to 500 %: whatever dpi the program is handed, at start-up or by
// a change of dpi, it works at 96 to 480, so no font, icon or bitmap grows past the largest
// scale's (a dpi of 8000 once asked for a 2,666-pixel icon).
TEST_F(shellTest, EveryDpiIsHeldWithinTheScalesOfWindows) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double given, used;
    };
    const Case cases[] = {{0, 96},    {-144, 96},  {nan, 96},      {72, 96},
                          {96, 96},   {144, 144},  {479.5, 479.5}, {480, 480},
                          {481, 480}, {8000, 480}, {65535, 480},   {inf, 480}};
    for (const Case& c : cases) {
        start("", c.given);
        EXPECT_EQ(a->dpi, c.used) << "start-up at " << c.given;
        start("", 120);
        a->onDpiChanged(c.given, 5, 6);
        EXPECT_EQ(a->dpi, c.used) << "change to " << c.given;
        const std::string size =
            std::to_string(a->clientWidth()) + " " + std::to_string(a->clientHeight());
        EXPECT_EQ(sys.count("moveClient 5 6 " + size), 1) << c.given;
    }
    // At the largest scale the window is five times its 96-dpi size, the keys too.
    a->onDpiChanged(65535, 0, 0);
    EXPECT_EQ(a->clientWidth(), 2500);
    EXPECT_EQ(a->clientHeight(), 3070);
    const rect& r = a->btnList[button("7")].rc;
    EXPECT_EQ((std::vector<int>{r.L, r.T, r.R, r.B}), (std::vector<int>{485, 1680, 830, 1960}));
}

}  // namespace
}  // namespace kalvora
