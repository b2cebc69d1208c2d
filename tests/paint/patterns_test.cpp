// The pattern backgrounds: the generator, the one background bitmap (pattern and scene pictures,
// the radial gradient) and its keys, and the counts the pictures are made of (stripes, fur strokes,
// spot grid, dots, camouflage clusters) at 96 and 144 dpi.
#include "paint/patterns.h"

#include <algorithm>

#include "paint/paint.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"

namespace kalvora {
namespace {

TEST(Patterns, GeneratorSteps) {
    lcg g{4242};
    EXPECT_NEAR(g.f(), 0.8800653219223022, 1e-15);
    EXPECT_EQ(g.state, 3779851977u);
    EXPECT_NEAR(g.f(), 0.04393869638442993, 1e-15);
    EXPECT_NEAR(g.f(), 0.35202497243881226, 1e-15);
    lcg top{0xFFFFFFFFu};
    const double v = top.f();  // wraps modulo 2^32
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
}

TEST_F(paintShell, PatternBitmapIsCachedBySizeAndPattern) {
    start();
    recordingSurface out;
    useDpi(cache, out, a->dpi);
    const handle first = patternBitmap(cache, out, themePattern::zebra, 500, 614);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(cache.patKey, "1|500|614");
    const std::size_t drawn = out.calls.size();
    EXPECT_EQ(patternBitmap(cache, out, themePattern::zebra, 500, 614), first);
    EXPECT_EQ(out.calls.size(), drawn);  // nothing drawn the second time

    // One pixel taller: a new picture, and the old one deleted.
    const handle taller = patternBitmap(cache, out, themePattern::zebra, 500, 615);
    EXPECT_NE(taller, first);
    EXPECT_EQ(cache.patKey, "1|500|615");
    EXPECT_NE(std::find(out.deletedObjects.begin(), out.deletedObjects.end(), first),
              out.deletedObjects.end());

    // No bitmap to be had: none kept under the new key, and the next call tries again.
    out.bitmaps = false;
    EXPECT_EQ(patternBitmap(cache, out, themePattern::leopard, 500, 615), 0u);
    EXPECT_EQ(cache.patBmp, 0u);
    EXPECT_EQ(cache.patKey, "2|500|615");
    out.bitmaps = true;
    EXPECT_NE(patternBitmap(cache, out, themePattern::leopard, 500, 615), 0u);
}

TEST_F(paintShell, APatternThemeCopiesItsPictureUnderThePanel) {
    start("tema=Zebra\r\n");
    recordingSurface out;
    paint(viewOf(*a), cache, out, 500, 614);
    const auto end = std::find(out.calls.begin(), out.calls.end(), "drawIntoBitmap end");
    ASSERT_NE(end, out.calls.end());
    EXPECT_EQ(*(end + 1), "blit " + std::to_string(cache.patBmp) + " 0 0 500 614");
    EXPECT_EQ((end + 2)->rfind("gradRound 8 8 492 212 18 ", 0), 0u);
    // The next frame only copies it.
    recordingSurface again;
    paint(viewOf(*a), cache, again, 500, 614);
    EXPECT_EQ(again.calls.at(1), "blit " + std::to_string(cache.patBmp) + " 0 0 500 614");

    // A scene likewise, in its taller window; and where no bitmap can be made, the body colour
    // stands in under the gradient panel.
    a->looks.theme = themeIndex("Gece");
    recordingSurface scene;
    paint(viewOf(*a), cache, scene, 500, 680);
    EXPECT_EQ(cache.patKey, "8|500|680");
    EXPECT_NE(std::find(scene.calls.begin(), scene.calls.end(),
                        "blit " + std::to_string(cache.patBmp) + " 0 0 500 680"),
              scene.calls.end());
    a->looks.theme = themeIndex("Leopar");
    recordingSurface none;
    none.bitmaps = false;
    paint(viewOf(*a), cache, none, 500, 614);
    const theme& t = themes()[a->looks.theme];
    EXPECT_EQ(none.calls.at(1), "fillRect 0 0 500 614 " + hexText(t.Body));
    EXPECT_EQ(none.calls.at(2), "gradRound 8 8 492 212 18 " + hexText(t.Header) + " " +
                                    hexText(t.Header2) + " " + hexText(shade(t.Header2, -0.3)));
}

TEST_F(paintShell, TheRadialBackgroundIsDrawnOncePerThemeAndSize) {
    start("tema=Deniz mavisi\r\n");
    const int theme = a->looks.theme;
    auto gradients = [](const recordingSurface& s) {
        return std::count_if(s.calls.begin(), s.calls.end(), [](const std::string& c) {
            return c.rfind("radialGradient 0 0 ", 0) == 0;
        });
    };
    recordingSurface first;
    paint(viewOf(*a), cache, first, 500, 614);
    EXPECT_EQ(gradients(first), 1);
    EXPECT_EQ(cache.patKey, radialKey(theme, 500, 614));
    EXPECT_EQ(cache.patKey, "radial|" + std::to_string(theme) + "|500|614");
    const handle bitmap = cache.patBmp;
    ASSERT_NE(bitmap, 0u);

    // Later frames copy it; another size draws it again and lets the old bitmap go.
    recordingSurface again;
    paint(viewOf(*a), cache, again, 500, 614);
    EXPECT_EQ(gradients(again), 0);
    EXPECT_EQ(again.calls.at(1), "blit " + std::to_string(bitmap) + " 0 0 500 614");
    recordingSurface larger;
    paint(viewOf(*a), cache, larger, 625, 768);
    EXPECT_EQ(gradients(larger), 1);
    EXPECT_EQ(cache.patKey, radialKey(theme, 625, 768));
    EXPECT_EQ(larger.deletedObjects, std::vector<handle>{bitmap});

    // One bitmap serves every theme: a pattern theme replaces the gradient with its picture.
    a->looks.theme = themeIndex("Zebra");
    recordingSurface zebra;
    paint(viewOf(*a), cache, zebra, 625, 768);
    EXPECT_EQ(cache.patKey, "1|625|768");

    // Without a bitmap the gradient is drawn straight onto the frame, every time.
    a->looks.theme = theme;
    recordingSurface none;
    none.bitmaps = false;
    paint(viewOf(*a), cache, none, 500, 614);
    paint(viewOf(*a), cache, none, 500, 614);
    EXPECT_EQ(gradients(none), 2);
    EXPECT_EQ(none.calls.at(1).rfind("radialGradient 0 0 500 614 ", 0), 0u);
}

TEST(Patterns, ZebraStripesAtEachDpi) {
    struct Case {
        double dpi;
        int w, h;
        int step, firstY1, firstY2, flatLower;
    };
    // Stripe g = -12 starts at y1 = -12 p + sin(-20.4) a; stripe 0 at x = 0 is 0.27 p deep.
    for (const Case& c :
         {Case{96, 500, 614, 8, -536, -526, 11}, Case{144, 750, 921, 12, -805, -790, 17}}) {
        recordingSurface out;
        drawZebra(out, c.w, c.h, c.dpi);
        ASSERT_EQ(out.polys.size(), 32u) << c.dpi;  // g from -12 to 19
        for (const auto& p : out.polys) {
            ASSERT_EQ(p.pts.size(), 128u);  // 64 samples up to w + dx, there and back
            EXPECT_EQ(p.color, rgbHex(0x141414));
        }
        const auto& first = out.polys[0].pts;
        EXPECT_EQ(first[1].X, c.step);
        EXPECT_EQ(first[63].X, 63 * c.step);
        EXPECT_EQ(first[0].Y, c.firstY1);
        EXPECT_EQ(first[127].Y, c.firstY2);
        EXPECT_EQ(out.polys[12].pts[127].Y, c.flatLower);
        EXPECT_EQ(out.calls.front(),
                  "fillRect 0 0 " + std::to_string(c.w) + " " + std::to_string(c.h) + " #F6F6F3");
        EXPECT_EQ(out.created, out.deleted);
        EXPECT_EQ(out.pen, recordingSurface::defaultPen);  // pen and brush as they were
        EXPECT_EQ(out.brush, recordingSurface::defaultBrush);
    }
}

TEST(Patterns, LeopardFurSpotsAndDots) {
    recordingSurface out;
    drawLeopard(out, 500, 614, 96);
    EXPECT_EQ(out.calls.front(), "gradRound -1 -1 501 615 0 #E0A95E #C98A3E #C98A3E");
    // Fur before the first spot and after the last one.
    ASSERT_EQ(out.strokes.size(), 19187u + 5116u);
    const auto count = [&](std::size_t points) {
        return std::count_if(out.polys.begin(), out.polys.end(),
                             [&](const auto& p) { return p.pts.size() == points; });
    };
    // Each of the 12 × 10 grid cells has a plain spot (12 points) or a rosette centre (14).
    EXPECT_EQ(count(12) + count(14), 120);
    EXPECT_GE(count(26), 3 * count(14));  // three to five arcs around each centre
    EXPECT_LE(count(26), 5 * count(14));
    // The 155 scattered dots come last.
    ASSERT_GE(out.polys.size(), 155u);
    EXPECT_TRUE(std::all_of(out.polys.end() - 155, out.polys.end(),
                            [](const auto& p) { return p.pts.size() == 10u; }));
    const auto ink = std::count_if(out.polys.begin(), out.polys.end(),
                                   [](const auto& p) { return p.color == rgbHex(0x1B110A); });
    EXPECT_EQ(static_cast<std::size_t>(ink),
              out.polys.size() - static_cast<std::size_t>(count(14)));
    EXPECT_EQ(out.created, out.deleted);
    EXPECT_TRUE(
        std::all_of(out.penWidths.begin(), out.penWidths.end(), [](int w) { return w == 1; }));

    recordingSurface big;
    drawLeopard(big, 750, 921, 144);
    EXPECT_TRUE(
        std::all_of(big.penWidths.begin(), big.penWidths.end(), [](int w) { return w == 2; }));
    EXPECT_EQ(big.penWidths.size(), 5u + 3u);
}

TEST(Patterns, CamouflageClustersPerLayer) {
    recordingSurface out;
    drawScene(out, themePattern::camouflage, 500, 614, 96);
    EXPECT_EQ(out.calls.front(), "fillRect 0 0 500 614 #6B7445");
    struct Layer {
        colorref colour;
        long clusters;
    };
    const Layer layers[] = {{rgbHex(0x4A5530), 191},
                            {rgbHex(0x5B4A32), 172},
                            {rgbHex(0x8C8A5E), 115},
                            {rgbHex(0x23261A), 134}};
    auto p = out.polys.begin();
    for (const Layer& l : layers) {
        const auto end =
            std::find_if(p, out.polys.end(), [&](const auto& q) { return q.color != l.colour; });
        const long blobs = end - p;
        // Two or three blobs of 16 points to a cluster.
        EXPECT_GE(blobs, 2 * l.clusters) << hexText(l.colour);
        EXPECT_LE(blobs, 3 * l.clusters) << hexText(l.colour);
        EXPECT_TRUE(std::all_of(p, end, [](const auto& q) { return q.ptsF.size() == 16u; }));
        p = end;
    }
    EXPECT_EQ(p, out.polys.end());
    EXPECT_EQ(out.created, out.deleted);
}

}  // namespace
}  // namespace kalvora
