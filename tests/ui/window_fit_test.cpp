// The window on the screen: the layout dpi that fits a work area, the place the window opens at
// and how far a change moves it up, as pure rules; then the application record keeping its
// window on a recording platform's screen through changes of theme, dpi and work area, laid out
// exactly as before wherever the window fits.
#include "ui/window_fit.h"

#include <algorithm>

#include "tests/ui/shell_fixture.h"

namespace kalvora {
namespace {

TEST(WindowFit, TheLargestDpiThatFitsTheWorkAreaNeverBelow96) {
    struct Case {
        double screenDpi;
        int heightUnits, frameW, frameH;
        rect work;
        double dpi;
    };
    const Case cases[] = {
        // 921 + 45 = 966 fits 1024: the monitor's dpi.
        {144, 614, 22, 45, {0, 0, 1280, 1024}, 144},
        // A scene is 1020 + 45: at 138 it is 978 + 45 = 1023, at 139 985 + 45 = 1030.
        {144, 680, 22, 45, {0, 0, 1280, 1024}, 138},
        // A laptop at 150 % with its task bar: 1032 high, 985 + 45 at 139.
        {144, 680, 22, 45, {0, 0, 1920, 1032}, 139},
        // 1280 x 960: 915 + 45 at 143 fits exactly.
        {144, 614, 22, 45, {0, 0, 1280, 960}, 143},
        // A second monitor above and to the right: only its size counts.
        {144, 680, 22, 45, {1920, -200, 3200, 824}, 138},
        // Nothing fits, not even 96: 96.
        {144, 614, 16, 39, {0, 0, 800, 600}, 96},
        {96, 680, 16, 39, {0, 0, 1024, 700}, 96},
        // Too narrow: 500 units and the frame in 900 pixels at 169 (880 + 20), not at 170.
        {192, 614, 20, 40, {0, 0, 900, 1400}, 169},
        // A work area not known, and a screen dpi below 96.
        {144, 680, 22, 45, {}, 144},
        {72, 614, 16, 39, {0, 0, 1280, 1024}, 96},
        // A dpi that is not a whole number stays as it is where it fits.
        {120.5, 614, 16, 39, {0, 0, 1280, 1024}, 120.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittingDpi(c.screenDpi, 500, c.heightUnits, c.frameW, c.frameH, c.work), c.dpi)
            << c.screenDpi << " dpi, " << c.heightUnits << " units in " << c.work.R - c.work.L
            << " x " << c.work.B - c.work.T;
}

TEST(WindowFit, CentredInTheWorkAreaItsTopNeverAboveIt) {
    struct Case {
        rect work;
        int w, h, x, y;
    };
    const Case cases[] = {
        {{0, 0, 1280, 1024}, 508, 641, 386, 191},
        {{0, 0, 1281, 1025}, 508, 642, 386, 191},  // odd halves round down
        {{0, 0, 480, 500}, 508, 641, -14, 0},      // wider and taller than the work area
        {{0, 0, 499, 600}, 508, 599, -4, 0},       // -9 / 2 rounds toward zero
        {{0, 0, 800, 600}, 508, 641, 146, 0},
        {{0, 0, 1920, 1032}, 772, 1065, 574, 0},       // a task bar below
        {{0, 48, 1280, 1024}, 508, 980, 386, 48},      // a task bar above
        {{1920, 40, 3200, 1064}, 508, 641, 2306, 231}  // a second monitor
    };
    for (const Case& c : cases) {
        const screenPoint p = centredIn(c.work, c.w, c.h);
        EXPECT_EQ(p.X, c.x) << c.work.R - c.work.L << " x " << c.work.B - c.work.T;
        EXPECT_EQ(p.Y, c.y) << c.work.R - c.work.L << " x " << c.work.B - c.work.T;
    }
}

TEST(WindowFit, AChangeMovesTheTopUpJustEnough) {
    struct Case {
        rect work;
        int top, h, kept;
    };
    const Case cases[] = {
        {{0, 0, 1280, 1024}, 34, 960, 34},    // its bottom inside: it stays
        {{0, 0, 1280, 1024}, 100, 960, 64},   // up by the 36 pixels its bottom was out
        {{0, 0, 1280, 1024}, 34, 1038, 0},    // taller than the work area: at its top
        {{0, 0, 1280, 1024}, -20, 500, -20},  // the user's place above the top is kept
        {{0, 40, 1280, 984}, 300, 700, 284},  // task bars above and below
        {{0, 40, 1280, 984}, 300, 1000, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keptTop(c.work, c.top, c.h), c.kept) << c.top << " + " << c.h;
}

// The record with a window on the recording platform's screen: frame 22 × 45, as at 144 dpi.
class windowFitTest : public shellTest {
  protected:
    void open(const rect& work, int left, int top) {
        sys.openWindow(work, left, top, a->clientWidth(), a->clientHeight(), 22, 45);
        sys.clear();
    }
    // The key table as a fresh layout at the dpi has it.
    bool laidOutAt(double dpi) const {
        std::vector<kalvora::button> fresh;
        buildButtons(fresh);
        layout(fresh, dpi);
        return std::equal(
            fresh.begin(), fresh.end(), a->btnList.begin(), [](const auto& p, const auto& q) {
                return p.rc.L == q.rc.L && p.rc.T == q.rc.T && p.rc.R == q.rc.R && p.rc.B == q.rc.B;
            });
    }
};

TEST_F(windowFitTest, AWindowThatFitsIsLaidOutAndPlacedAsBefore) {
    start("tema=Füme\r\n", 144);
    open({0, 0, 1280, 1024}, 254, 29);
    a->fitToScreen();
    a->onWorkAreaChanged();
    EXPECT_EQ(a->dpi, 144);
    a->setTheme(themeIndex("Zebra"));  // plain to plain: nothing to size
    EXPECT_EQ(std::count_if(sys.calls.begin(), sys.calls.end(),
                            [](const std::string& c) {
                                return c.rfind("moveClient", 0) == 0 ||
                                       c.rfind("resizeClient", 0) == 0;
                            }),
              0);
    a->onDpiChanged(120, 300, 100);
    EXPECT_EQ(sys.calls.back(), "invalidate");
    EXPECT_EQ(sys.count("moveClient 300 100 625 768"), 1);
    EXPECT_EQ(a->dpi, 120);
    EXPECT_TRUE(laidOutAt(120));
}

TEST_F(windowFitTest, ASceneTooTallIsLaidOutSmallerAndMovedUpThenBack) {
    // 1280 x 1024 at 144 dpi: Füme fits (966 high), its successor Gece, a scene, would be 1065.
    start("tema=Füme\r\n", 144);
    open({0, 0, 1280, 1024}, 254, 29);
    const auto [x, y] = centre("5");
    a->onMouseMove(x, y);
    a->activate("theme", true);  // F2: Gece
    ASSERT_EQ(themeName(), "Gece");
    EXPECT_EQ(a->dpi, 138);
    EXPECT_EQ(a->screenDpi, 144);
    EXPECT_TRUE(laidOutAt(138));
    EXPECT_EQ(a->pointer.hover, -1);
    // 719 x 978 plus the frame is 1023 high: from 29 its bottom would be at 1052, so it moves up
    // to 1.
    EXPECT_EQ(sys.count("resizeClient 719 978"), 1);
    EXPECT_EQ(sys.count("moveClient 254 1 719 978"), 1);
    EXPECT_EQ(sys.outer.B, 1024);
    // The next theme is plain again: the monitor's dpi, where the window now is.
    sys.clear();
    a->activate("theme", true);
    EXPECT_EQ(a->dpi, 144);
    EXPECT_TRUE(laidOutAt(144));
    EXPECT_EQ(sys.count("resizeClient 750 921"), 1);
    EXPECT_EQ(sys.outer.T, 1);
}

TEST_F(windowFitTest, ADpiChangeToAMonitorTooShortLaysTheWindowOutToFit) {
    start("", 96);
    open({0, 0, 1280, 960}, 386, 150);
    a->onDpiChanged(144, 200, 10);
    // At 144 the window is 921 + 45 high; at 143, 915 + 45 = 960 fits, from the top.
    EXPECT_EQ(a->screenDpi, 144);
    EXPECT_EQ(a->dpi, 143);
    EXPECT_TRUE(laidOutAt(143));
    EXPECT_EQ(sys.count("moveClient 200 10 745 915"), 1);
    EXPECT_EQ(sys.count("moveClient 200 0 745 915"), 1);
    EXPECT_EQ(sys.calls.back(), "invalidate");
    EXPECT_EQ(sys.outer.T, 0);
    EXPECT_EQ(sys.outer.B, 960);
}

TEST_F(windowFitTest, AChangeOfTheWorkAreaLaysTheWindowOutAgain) {
    start("", 144);
    open({0, 0, 1280, 1024}, 254, 29);
    sys.work = {0, 0, 1280, 960};  // the task bar grew
    a->onWorkAreaChanged();
    EXPECT_EQ(a->dpi, 143);
    EXPECT_EQ(sys.count("resizeClient 745 915"), 1);
    EXPECT_EQ(sys.count("moveClient 254 0 745 915"), 1);
    EXPECT_EQ(sys.calls.back(), "invalidate");
    sys.clear();
    sys.work = {0, 0, 1280, 1024};
    a->onWorkAreaChanged();
    EXPECT_EQ(a->dpi, 144);
    // The tooltip's timer goes with the old layout.
    EXPECT_EQ(sys.calls,
              (std::vector<std::string>{"killTimer 4", "resizeClient 750 921", "invalidate"}));
}

}  // namespace
}  // namespace kalvora
