// The drawing primitives built on the surface: the polygon painter's shapes, its brush caches
// and its GDI fallback, the radial fill's fallback, and the font cache.
#include <cmath>

#include "paint/fonts.h"
#include "paint/painter.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/one_by_one.h"
#include "tests/paint/paint_fixture.h"

namespace kalvora {
namespace {

constexpr double pi = 3.14159265358979323846;

TEST(Painter, EllipseVertexCountFollowsTheLargerRadius) {
    struct Case {
        double rx, ry;
        std::size_t vertices;
    };
    for (const Case& c : {Case{3, 3, 14}, Case{10, 10, 14}, Case{40, 40, 52}, Case{100, 20, 130},
                          Case{20, 100, 130}}) {
        recordingSurface out;
        {
            polyPainter p(out);
            p.ellipse(0, 0, c.rx, c.ry, 0);
        }
        ASSERT_EQ(out.polys.size(), 1u);
        EXPECT_EQ(out.polys[0].ptsF.size(), c.vertices) << c.rx << " x " << c.ry;
    }
}

TEST(Painter, EllipseIsRotatedAboutItsCentre) {
    const figuresOneByOne order;
    recordingSurface out;
    polyPainter p(out);
    p.ellipse(50, 40, 10, 4, pi / 2);
    const auto& v = out.polys.at(0).ptsF;
    // The first vertex lies on the x radius, which the quarter turn points straight down.
    EXPECT_NEAR(v[0].X, 50, 1e-4);
    EXPECT_NEAR(v[0].Y, 50, 1e-4);
    for (const pointF& q : v) {
        // Turned upright: 4 either side of the centre, 10 above and below.
        EXPECT_LE(std::abs(q.X - 50), 4.0001);
        EXPECT_LE(std::abs(q.Y - 40), 10.0001);
    }
}

TEST(Painter, BarPolyAndCircle) {
    const figuresOneByOne order;
    recordingSurface out;
    polyPainter p(out);
    p.bar(0, 0, 10, 0, 4);
    p.bar(5, 5, 5, 5, 4);  // no length: every corner on the end point, and no division by zero
    p.poly({1, 2, 3, 4, 5, 6, 7});
    p.circle(0, 0, 10);
    ASSERT_EQ(out.polys.size(), 4u);
    auto xy = [](const std::vector<pointF>& v) {
        std::vector<std::pair<float, float>> out;
        for (const pointF& q : v)
            out.push_back({q.X, q.Y});
        return out;
    };
    using P = std::vector<std::pair<float, float>>;
    EXPECT_EQ(xy(out.polys[0].ptsF), (P{{0, 2}, {10, 2}, {10, -2}, {0, -2}}));
    EXPECT_EQ(xy(out.polys[1].ptsF), (P{{5, 5}, {5, 5}, {5, 5}, {5, 5}}));
    EXPECT_EQ(xy(out.polys[2].ptsF), (P{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(out.polys[3].ptsF.size(), 14u);
}

TEST(Painter, BrushesAreMadeOncePerColourAndReleasedOnClose) {
    for (bool gdiplus : {true, false}) {
        recordingSurface out;
        out.gdiplus = gdiplus;
        {
            polyPainter p(out);
            EXPECT_EQ(p.antiAliased(), gdiplus);
            p.color(rgbHex(0x112233));
            p.circle(0, 0, 5);
            p.circle(1, 1, 5);
            p.color(rgbHex(0x445566));
            p.circle(2, 2, 5);
            p.color(rgbHex(0x112233));
            p.circle(3, 3, 5);
            p.flush();
            // One graphics object with GDI+, and a brush for each of the two colours.
            EXPECT_EQ(out.created, gdiplus ? 3 : 2);
            EXPECT_EQ(out.deleted, 0);
        }
        EXPECT_EQ(out.deleted, out.created) << "gdiplus " << gdiplus;
        ASSERT_EQ(out.polys.size(), 4u);
        const colorref expected[] = {rgbHex(0x112233), rgbHex(0x112233), rgbHex(0x445566),
                                     rgbHex(0x112233)};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(out.polys[i].color, expected[i]);
            EXPECT_EQ(out.polys[i].antiAliased, gdiplus);
        }
        // The overlapping circles keep their order: the first two share a call, the others not.
        EXPECT_EQ(out.fillCalls, 3);
    }
}

TEST(Painter, GdiFallbackRoundsHalvesAwayFromZeroAndRestoresPenAndBrush) {
    const figuresOneByOne order;
    recordingSurface out;
    out.gdiplus = false;
    out.holdPen(7);  // what the canvas held before
    out.brush = 8;
    polyPainter p(out);
    p.poly({2.5, -2.5, 2.49, -2.51, -0.5, 0.5});
    ASSERT_EQ(out.polys.size(), 1u);
    const auto& v = out.polys[0].pts;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].X, 3);
    EXPECT_EQ(v[0].Y, -3);
    EXPECT_EQ(v[1].X, 2);
    EXPECT_EQ(v[1].Y, -3);
    EXPECT_EQ(v[2].X, -1);
    EXPECT_EQ(v[2].Y, 1);
    EXPECT_EQ(out.pen, 7u);
    EXPECT_EQ(out.brush, 8u);
}

TEST(Painter, ArgbIsOpaqueWithRedHigh) {
    EXPECT_EQ(argb(rgbHex(0x123456)), 0xFF123456u);
    EXPECT_EQ(argb(rgbHex(0x000000)), 0xFF000000u);
}

TEST(Painter, RadialFillFallsBackToAVerticalGradient) {
    recordingSurface with, without, failing;
    without.gdiplus = false;
    failing.radial = false;  // GDI+ is up but cannot draw on this canvas
    for (recordingSurface* s : {&with, &without, &failing})
        radialFill(*s, 0, 0, 500, 614, rgbHex(0x102030), rgbHex(0x405060));
    EXPECT_EQ(with.calls, std::vector<std::string>{"radialGradient 0 0 500 614 #102030 #405060"});
    const std::vector<std::string> fallback{"gradRound 0 0 500 614 0 #102030 #405060 #405060"};
    EXPECT_EQ(without.calls, fallback);
    EXPECT_EQ(failing.calls, fallback);
}

TEST(Fonts, AreCachedByFaceSizeAndWeight) {
    paintCache cache;
    recordingSurface out;
    useDpi(cache, out, 144);
    const handle title = font(cache, out, "Segoe UI", 15, 800);
    EXPECT_EQ(font(cache, out, "Segoe UI", 15, 800), title);
    EXPECT_NE(font(cache, out, "Segoe UI", 15, 700), title);
    // 15 × 1.5 + 0.5 = 23 pixels of em height at 144 dpi.
    ASSERT_EQ(out.fonts.size(), 2u);
    EXPECT_EQ(out.fontName(1), "Segoe UI|-23|800");
    EXPECT_EQ(out.fontName(2), "Segoe UI|-23|700");
    EXPECT_EQ(cache.fonts.count("Segoe UI|15|800"), 1u);
}

}  // namespace
}  // namespace kalvora
