// The GDI surface drawing for real into a memory bitmap: the primitives' pixels where they are
// flat colour (text pixels depend on the installed fonts, so only its measure is checked), the
// polygon painter and the radial fill with GDI+ and without it, and whole frames at 96 and
// 120 dpi probed at the body, the panel, the display and a key face, and the pattern themes'
// pictures. Nothing may leave a GDI object behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/keys.h"
#include "core/settings.h"
#include "core/themes.h"
#include "paint/paint.h"
#include "paint/painter.h"
#include "tests/win/canvas.h"
#include "ui/app.h"
#include "ui/contrast.h"
#include "win/gdiplus.h"
#include "win/platform_win.h"
#include "win/surface_gdi.h"

namespace kalvora {
namespace {

DWORD gdiObjects() {
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

// Each test starts GDI+ (once per process) and ends with the flag as it found it.
class gdiTest : public ::testing::Test {
  protected:
    gdiTest() {
        startGdiplus();
        ready = gdiplusReady;
    }
    ~gdiTest() override { gdiplusReady = ready; }
    bool ready = false;
};

const colorref white = rgbHex(0xFFFFFF), red = rgbHex(0xFF0000), blue = rgbHex(0x0000FF),
               green = rgbHex(0x00FF00);

TEST_F(gdiTest, GdiplusStartsUnderThisSystem) {
    EXPECT_TRUE(gdiplusReady);
}

TEST_F(gdiTest, RectanglesLinesAndTheirEdges) {
    canvas c(60, 60);
    ASSERT_NE(c.bits, nullptr);
    gdiSurface out(c.dc);
    const DWORD before = gdiObjects();
    out.fillRect(0, 0, 60, 60, white);

    // Corner 0: a plain rectangle framed in one pixel of the border colour, right and bottom
    // exclusive.
    out.fillRound(2, 2, 12, 12, 0, red, blue);
    EXPECT_EQ(c.at(2, 2), blue);
    EXPECT_EQ(c.at(11, 11), blue);
    EXPECT_EQ(c.at(6, 6), red);
    EXPECT_EQ(c.at(12, 6), white);

    // Rounded: the corner pixel stays outside the shape.
    out.fillRound(20, 2, 50, 32, 18, red, red);
    EXPECT_EQ(c.at(20, 2), white);
    EXPECT_EQ(c.at(35, 17), red);

    // The gradient runs top to bottom inside a one-pixel frame.
    out.gradRound(2, 36, 30, 58, 0, red, blue, green);
    EXPECT_EQ(c.at(2, 40), green);
    EXPECT_GT(redOf(c.at(15, 37)), 0xE0u);
    EXPECT_LT(redOf(c.at(15, 56)), 0x20u);
    EXPECT_GT(blueOf(c.at(15, 56)), 0xE0u);
    EXPECT_EQ(c.at(15, 38), c.at(25, 38));  // constant across each row

    // A line does not paint its end point.
    out.line(40, 40, 50, 40, red);
    EXPECT_EQ(c.at(40, 40), red);
    EXPECT_EQ(c.at(49, 40), red);
    EXPECT_EQ(c.at(50, 40), white);

    EXPECT_EQ(gdiObjects(), before);
}

TEST_F(gdiTest, TextIsMeasuredInItsFont) {
    canvas c(10, 10);
    gdiSurface out(c.dc);
    const handle small = out.createFont("Arial", -12, 400);
    const handle large = out.createFont("Arial", -48, 400);
    ASSERT_NE(small, 0u);
    const int w1 = out.textWidth("12.345", small);
    EXPECT_GT(w1, 0);
    EXPECT_GT(out.textWidth("12.345", large), 3 * w1);
    EXPECT_GT(out.textWidth("ÇĞİÖŞÜ", small), 0);  // UTF-8 reaches the system as UTF-16
    EXPECT_EQ(out.textWidth(std::string("a\0b", 3), small), 0);  // a zero character: not drawn
    out.deleteObject(small);
    out.deleteObject(large);
}

TEST_F(gdiTest, PainterFillsWithAndWithoutGdiplus) {
    for (bool withGdiplus : {true, false}) {
        gdiplusReady = ready && withGdiplus;
        canvas c(40, 40);
        gdiSurface out(c.dc);
        out.fillRect(0, 0, 40, 40, white);
        const DWORD before = gdiObjects();
        {
            polyPainter p(out);
            EXPECT_EQ(p.antiAliased(), gdiplusReady);
            p.color(red);
            p.circle(20, 20, 10);
            p.color(blue);
            p.bar(2, 36, 38, 36, 4);
        }
        EXPECT_EQ(gdiObjects(), before) << "GDI+ " << withGdiplus;
        EXPECT_EQ(c.at(20, 20), red) << withGdiplus;
        EXPECT_EQ(c.at(20, 5), white) << withGdiplus;
        EXPECT_EQ(c.at(20, 36), blue) << withGdiplus;
        EXPECT_EQ(c.at(20, 31), white) << withGdiplus;
    }
}

TEST_F(gdiTest, RadialFillAndItsGradientFallback) {
    for (bool withGdiplus : {true, false}) {
        gdiplusReady = ready && withGdiplus;
        canvas c(100, 100);
        gdiSurface out(c.dc);
        out.fillRect(0, 0, 100, 100, white);
        const DWORD before = gdiObjects();
        radialFill(out, 0, 0, 100, 100, red, blue);
        EXPECT_EQ(gdiObjects(), before);
        if (gdiplusReady) {
            // Red in the middle, bluer towards every corner, and every pixel painted.
            EXPECT_GT(redOf(c.at(50, 50)), 0xE0u);
            EXPECT_GT(blueOf(c.at(1, 1)), blueOf(c.at(50, 50)) + 0x40);
            EXPECT_GT(blueOf(c.at(98, 98)), blueOf(c.at(50, 50)) + 0x40);
            EXPECT_NE(c.at(0, 0), white);
        } else {
            // A vertical gradient: red at the top, blue at the bottom.
            EXPECT_GT(redOf(c.at(50, 1)), 0xF0u);
            EXPECT_GT(blueOf(c.at(50, 98)), 0xF0u);
            EXPECT_EQ(c.at(10, 50), c.at(90, 50));
        }
    }
}

class frameTest : public gdiTest {
  protected:
    winPlatform sys;
};

TEST_F(frameTest, FlatAreasOfAWholeFrameAt96And120Dpi) {
    for (double dpi : {96.0, 120.0}) {
        app a(sys);
        paintCache cache;
        a.initState(Settings{});
        a.initKeys(dpi);
        a.looks.theme = themeIndex("Koyu gri");
        a.looks.depth = keyRelief::normal;
        a.looks.btnStyle = keyStyle::rounded;
        ASSERT_GE(a.looks.theme, 0);
        const theme& t = themes()[a.looks.theme];
        const int W = a.clientWidth(), H = a.clientHeight();
        canvas c(W, H);
        gdiSurface out(c.dc);
        paint(viewOf(a), cache, out, W, H);

        // The body between the keys, the panel below the subtitle, the display face left of
        // the number, and the face of key "7" away from its label.
        EXPECT_EQ(c.at(a.s(3), a.s(400)), t.Body) << dpi;
        EXPECT_EQ(c.at(a.s(100), a.s(60)), t.Header) << dpi;
        EXPECT_EQ(c.at(a.s(30), a.s(100)), t.LcdBg) << dpi;
        const rect& seven = a.btnList[index(a.btnList, "7")].rc;
        EXPECT_EQ(c.at(seven.L + a.s(5), seven.T + a.s(10)), t.Num) << dpi;
        // Its shadow below it, s(3) deep.
        EXPECT_EQ(c.at(seven.L + a.s(20), seven.B + a.s(1)), t.Shadow) << dpi;

        // Once the fonts are made, a frame leaves no GDI object behind.
        const DWORD before = gdiObjects();
        paint(viewOf(a), cache, out, W, H);
        EXPECT_EQ(gdiObjects(), before) << dpi;
    }
}

TEST_F(frameTest, PatternThemesShowTheirPictures) {
    struct Case {
        const char* theme;
        std::vector<colorref> colours;  // the picture's flat colours
        double share;                   // of the samples that must be one of them
    };
    const Case cases[] = {
        {"Zebra", {rgbHex(0xF6F6F3), rgbHex(0x141414)}, 1.0},
        {"Askerî kamuflaj",
         {rgbHex(0x6B7445), rgbHex(0x4A5530), rgbHex(0x5B4A32), rgbHex(0x8C8A5E), rgbHex(0x23261A)},
         0.9},                                 // blob edges may be smoothed
        {"Leopar", {rgbHex(0x1B110A)}, 0.05},  // fur and gradient vary; the ink is flat
    };
    for (const Case& c : cases) {
        app a(sys);
        paintCache cache;
        a.initState(Settings{});
        a.initKeys(96);
        a.looks.theme = themeIndex(c.theme);
        ASSERT_GE(a.looks.theme, 0) << c.theme;
        canvas frame(500, 614);
        gdiSurface out(frame.dc);
        paint(viewOf(a), cache, out, 500, 614);
        // The strip of body left of the keys, from the rate line down.
        int samples = 0, matching = 0;
        for (int y = 240; y < 600; y += 3)
            for (int x = 0; x < 16; x += 3) {
                ++samples;
                const colorref p = frame.at(x, y);
                if (std::find(c.colours.begin(), c.colours.end(), p) != c.colours.end()) ++matching;
            }
        EXPECT_GE(matching, c.share * samples) << c.theme;
        const DWORD before = gdiObjects();
        paint(viewOf(a), cache, out, 500, 614);  // the picture comes from the cache now
        EXPECT_EQ(gdiObjects(), before) << c.theme;
        releaseCache(cache, out);
    }
}

TEST_F(frameTest, HighContrastFrameIsFlatAndEveryKeyFramed) {
    // Windows' "High Contrast Black" scheme, on a pattern theme with raised keys.
    const systemColors black = {rgbHex(0x000000), rgbHex(0xFFFFFF), rgbHex(0x000000),
                                rgbHex(0xFFFFFF), rgbHex(0x1AEBFF), rgbHex(0x000000),
                                rgbHex(0x3FF23F)};
    app a(sys);
    paintCache cache;
    a.initState(Settings{});
    a.initKeys(96);
    a.looks.theme = themeIndex("Zebra");
    a.looks.depth = keyRelief::raised;
    a.looks.btnStyle = keyStyle::sharp;
    ASSERT_GE(a.looks.theme, 0);
    a.looks.contrast = {true, black};
    a.looks.contrastLook = contrastTheme(black);
    canvas c(500, 614);
    gdiSurface out(c.dc);
    paint(viewOf(a), cache, out, 500, 614);
    EXPECT_EQ(c.at(3, 400), black.window);       // no stripes
    EXPECT_EQ(c.at(100, 60), black.window);      // the panel
    EXPECT_EQ(c.at(18, 130), black.windowText);  // the display's bezel
    EXPECT_EQ(c.at(30, 100), black.window);      // its face
    for (const button& b : a.btnList) {
        const int midY = (b.rc.T + b.rc.B) / 2;
        EXPECT_EQ(c.at(b.rc.L, midY), black.buttonText) << b.ID;  // the frame
        EXPECT_EQ(c.at(b.rc.L + 3, b.rc.T + 3), black.buttonFace) << b.ID;
        EXPECT_EQ(c.at(b.rc.L + 3, b.rc.B + 2), black.window) << b.ID;  // no shadow, no side
    }
}

}  // namespace
}  // namespace kalvora
