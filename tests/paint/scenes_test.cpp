// The scene backgrounds: each scene's background fill, how many figures it draws at two dpis, where
// its ground figures sit in the band below the keys, where the first generated figures land, and
// the figure routines' own measures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "paint/lcg.h"
#include "paint/scenes.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/one_by_one.h"

namespace kalvora {
namespace {

constexpr double pi = 3.14159265358979323846;

// Polygons per figure, as the routines fill them.
constexpr int flakePolys = 6 * 5 + 1;  // six arms of a stroke and four branches, the centre disc
constexpr int flowerPolys = 5 + 1;
constexpr int leafPolys = 2;          // outline and midrib
constexpr int pinePolys = 1 + 3 + 1;  // trunk, tiers, snow cap
constexpr int snowmanPolys = 2 + 6 + 2 + 2 + 2 + 1 + 3;

// The figures one by one, in the order the scene draws them.
recordingSurface scene(themePattern pattern, int w, int h, double dpi) {
    const figuresOneByOne order;
    recordingSurface out;
    {
        polyPainter p(out);
        sceneFigures(p, pattern, w, h, dpi);
    }
    return out;
}

// The mean of the vertices: the centre of a disc, whose vertices are evenly spaced.
pointF centre(const recordingSurface::poly& q) {
    double x = 0, y = 0;
    for (const pointF& v : q.ptsF)
        x += v.X, y += v.Y;
    const double n = static_cast<double>(q.ptsF.size());
    return {static_cast<float>(x / n), static_cast<float>(y / n)};
}

const recordingSurface::poly& firstIn(const recordingSurface& s, colorref c) {
    for (const auto& q : s.polys)
        if (q.color == c) return q;
    ADD_FAILURE() << "no polygon in " << hexText(c);
    return s.polys.at(0);
}

TEST(Lcg, StepsTheStateAndAnswersItsTop24Bits) {
    lcg r{0};
    EXPECT_DOUBLE_EQ(r.f(), 3960563.0 / 16777216);  // 1013904223 >> 8
    EXPECT_EQ(r.state, 1013904223u);
    EXPECT_DOUBLE_EQ(r.f(), 0.2785668969154358);  // the product wraps modulo 2^32
    lcg top{0xFFFFFFFFu};
    for (int i = 0; i < 1000; ++i) {
        const double v = top.f();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

TEST(Scenes, BackgroundIsAGradientButSummerIsFlat) {
    struct Case {
        themePattern pattern;
        const char* call;
    };
    for (const Case& c : {
             Case{themePattern::winter, "gradRound -1 -1 501 681 0 #5E9BCB #BFDDF2 #BFDDF2"},
             Case{themePattern::spring, "gradRound -1 -1 501 681 0 #F7C1D6 #FFEFF5 #FFEFF5"},
             Case{themePattern::summer, "fillRect 0 0 500 680 #FFB300"},
             Case{themePattern::autumn, "gradRound -1 -1 501 681 0 #D6B286 #BD9161 #BD9161"},
             Case{themePattern::night, "gradRound -1 -1 501 681 0 #0D1F4A #020409 #020409"},
         }) {
        recordingSurface out;
        sceneBackground(out, c.pattern, 500, 680);
        ASSERT_EQ(out.calls.size(), 1u) << code(c.pattern);
        EXPECT_EQ(out.calls[0], c.call);
    }
    // The other patterns, and a code beyond the table, are no scenes.
    for (themePattern other :
         {themePattern::none, themePattern::camouflage, static_cast<themePattern>(9)}) {
        recordingSurface out;
        sceneBackground(out, other, 500, 680);
        EXPECT_TRUE(out.calls.empty()) << code(other);
        EXPECT_TRUE(scene(other, 500, 680, 96).polys.empty()) << code(other);
    }
}

// The figure counts at 500 x 680 units; at 144 dpi the picture of the same size in units has the
// same figures.
TEST(Scenes, FigureCountsFollowTheAreaInUnits) {
    struct Case {
        themePattern pattern;
        int polys;
    };
    const Case cases[] = {
        // 149 flakes and 145 dots falling, the ground, two pines, the snowman, 14 lying flakes.
        {themePattern::winter,
         149 * flakePolys + 145 + 1 + 2 * pinePolys + snowmanPolys + 14 * flakePolys},
        // 162 flowers and 100 petals, 29 branch bars, 10 twigs each with its bar, leaf, 3 flowers.
        {themePattern::spring, 162 * flowerPolys + 100 + 29 + 10 * (2 + 3 * flowerPolys)},
        // 36 bands of 63 sample steps, each filled in slices of 12 steps (the last of 3), 12
        // rays and two discs of the sun, two sea bands.
        {themePattern::summer, 36 * 6 + 12 + 2 + 2},
        // 235 falling leaves and 90 on the ground.
        {themePattern::autumn, (235 + 90) * leafPolys},
        // 135 stars and 567 dots, the moon, the hills.
        {themePattern::night, 135 + 567 + 1 + 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene(c.pattern, 500, 680, 96).polys.size(), static_cast<std::size_t>(c.polys))
            << "pattern " << code(c.pattern) << " at 96 dpi";
        EXPECT_EQ(scene(c.pattern, 750, 1020, 144).polys.size(), static_cast<std::size_t>(c.polys))
            << "pattern " << code(c.pattern) << " at 144 dpi";
    }
}

TEST(Scenes, StarsAndDotsSplitAsTheGeneratorSays) {
    const recordingSurface night = scene(themePattern::night, 500, 680, 96);
    int stars = 0;
    for (const auto& q : night.polys)
        stars += q.ptsF.size() == 8 || q.ptsF.size() == 10;
    EXPECT_EQ(stars, 135);
}

// The ground figures sit in the band of G pixels at the bottom: 66 at 96 dpi, 99 at 144.
TEST(Scenes, GroundFiguresSitInTheSceneBand) {
    struct Case {
        int dpi, w, h;
        double G;
    };
    for (const Case& c : {Case{96, 500, 680, 66}, Case{144, 750, 1020, 99}}) {
        const double u = c.dpi / 96.0, W = c.w, H = c.h;
        const double b = H - c.G + 34 * u;
        SCOPED_TRACE(c.dpi);

        const recordingSurface winter = scene(themePattern::winter, c.w, c.h, c.dpi);
        const auto& ground = firstIn(winter, rgbHex(0xF8FBFF));
        ASSERT_EQ(ground.ptsF.size(), 43u);
        EXPECT_FLOAT_EQ(ground.ptsF[1].Y, b);  // at x = 0 both waves are 0
        // The first pine's trunk rises from (46u, b + 6u): its first and last corner straddle it.
        const auto& trunk = firstIn(winter, rgbHex(0x5D4037));
        EXPECT_NEAR((trunk.ptsF[0].X + trunk.ptsF[3].X) / 2, 46 * u, 1e-4);
        EXPECT_NEAR((trunk.ptsF[0].Y + trunk.ptsF[3].Y) / 2, b + 6 * u, 1e-4);

        const recordingSurface summer = scene(themePattern::summer, c.w, c.h, c.dpi);
        const pointF sun = centre(firstIn(summer, rgbHex(0xFFA000)));
        EXPECT_NEAR(sun.X, 70 * u, 1e-3);
        EXPECT_NEAR(sun.Y, b, 1e-3);

        // The moon's two arcs meet on the chord half the offset to the right of its centre.
        const recordingSurface night = scene(themePattern::night, c.w, c.h, c.dpi);
        const recordingSurface::poly* moon = nullptr;
        for (const auto& q : night.polys)
            if (q.ptsF.size() == 82) moon = &q;
        ASSERT_NE(moon, nullptr);
        EXPECT_EQ(moon->color, rgbHex(0xFFF3B0));
        EXPECT_NEAR((moon->ptsF[0].X + moon->ptsF[40].X) / 2, W - 80 * u + 5.5 * u, 1e-3);
        EXPECT_NEAR((moon->ptsF[0].Y + moon->ptsF[40].Y) / 2, b, 1e-3);
        EXPECT_NEAR(moon->ptsF[0].X, moon->ptsF[81].X, 1e-3);
        EXPECT_NEAR(moon->ptsF[0].Y, moon->ptsF[81].Y, 1e-3);
    }
}

// Where the first value of each scene's generator puts its first figure, at 500 x 680 and 96 dpi.
TEST(Scenes, FirstFiguresLandWhereTheGeneratorPutsThem) {
    // Winter: values 0.7108, 0.3907, 0.5872 (a dot), 0.0129 give a dot of radius 0.818.
    const recordingSurface winter = scene(themePattern::winter, 500, 680, 96);
    const auto& dot = winter.polys.at(0);
    EXPECT_EQ(dot.color, rgbHex(0xFFFFFF));
    EXPECT_EQ(dot.ptsF.size(), 14u);
    EXPECT_NEAR(centre(dot).X, 355.4098, 1e-3);
    EXPECT_NEAR(centre(dot).Y, 250.1909, 1e-3);
    EXPECT_NEAR(dot.ptsF[0].X - centre(dot).X, 0.8181, 1e-3);

    // Night: k = 0.1777 picks a white five-pointed star, point up, outer radius 4.7197.
    const recordingSurface night = scene(themePattern::night, 500, 680, 96);
    const auto& star = night.polys.at(0);
    EXPECT_EQ(star.color, rgbHex(0xFFFFFF));
    ASSERT_EQ(star.ptsF.size(), 10u);
    EXPECT_NEAR(star.ptsF[0].X, 44.3417, 1e-3);
    EXPECT_NEAR(star.ptsF[0].Y, 549.0286 - 4.7197, 1e-3);

    // Autumn: c = 0.6721 picks the fifth colour; the leaf of size 15.735 at (160.15, 79.11) is
    // turned by 0.9961, and its outline starts at the tip (-size / 2, 0).
    const recordingSurface autumn = scene(themePattern::autumn, 500, 680, 96);
    const auto& leaf = autumn.polys.at(0);
    EXPECT_EQ(leaf.color, rgbHex(0x8B4513));
    ASSERT_EQ(leaf.ptsF.size(), 30u);
    EXPECT_NEAR(leaf.ptsF[0].X, 160.1513 - 7.8677 * std::cos(0.9961), 1e-3);
    EXPECT_NEAR(leaf.ptsF[0].Y, 79.1113 - 7.8677 * std::sin(0.9961), 1e-3);

    // Spring: k = 0.5026 makes a flower, c = 0.3209 in the second blossom colour, around
    // (179.07, 578.17) with its centre disc last.
    const recordingSurface spring = scene(themePattern::spring, 500, 680, 96);
    EXPECT_EQ(spring.polys.at(0).color, rgbHex(0xF06292));
    const auto& heart = spring.polys.at(5);
    EXPECT_EQ(heart.color, rgbHex(0xFFD54F));
    EXPECT_NEAR(centre(heart).X, 179.0735, 1e-3);
    EXPECT_NEAR(centre(heart).Y, 578.1720, 1e-3);
}

TEST(Scenes, SummerBandsRunPastBothEdgesInSlicesCutOnWholePixels) {
    for (double dpi : {96.0, 120.0, 144.0}) {
        SCOPED_TRACE(dpi);
        const double u = dpi / 96;
        const recordingSurface summer =
            scene(themePattern::summer, static_cast<int>(500 * u), static_cast<int>(680 * u), dpi);
        // The first band: 64 samples from x = 0 to 504 units along the top and back along the
        // bottom, B + 1 lower, in slices that meet at whole pixels and share their cut edge.
        std::vector<const recordingSurface::poly*> slices;
        for (const auto& q : summer.polys) {
            if (q.color != rgbHex(0xFFC107)) break;
            slices.push_back(&q);
        }
        ASSERT_EQ(slices.size(), 6u);
        std::vector<float> top;
        for (const auto* q : slices) {
            const auto& v = q->ptsF;
            ASSERT_EQ(v.size() % 2, 0u);
            const std::size_t n = v.size() / 2;
            if (!top.empty()) {
                EXPECT_FLOAT_EQ(v[0].X, top.back());  // where the last one ended
            }
            EXPECT_EQ(v[0].X, std::floor(v[0].X));
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_FLOAT_EQ(v[2 * n - 1 - i].X, v[i].X);
                EXPECT_NEAR(v[2 * n - 1 - i].Y - v[i].Y, 46 * u + 1, 1e-3);
                if (top.empty() || v[i].X != top.back()) top.push_back(v[i].X);
            }
        }
        ASSERT_EQ(top.size(), 64u);
        EXPECT_FLOAT_EQ(top.front(), 0);
        EXPECT_FLOAT_EQ(top.back(), static_cast<float>(504 * u));
        EXPECT_NEAR(slices[0]->ptsF[0].Y, (-14 * 46 + 8 * std::sin(-14.0)) * u, 1e-3);
        EXPECT_EQ(summer.polys.at(6 * 6).color, rgbHex(0xFFC107));  // the colours repeat every six
    }
}

TEST(Figures, FlakeArmWidthHasALowerBound) {
    struct Case {
        double r, width;
    };
    for (const Case& c : {Case{5, 1.2}, Case{10, 1.6}, Case{20, 3.2}}) {
        const figuresOneByOne order;
        recordingSurface out;
        {
            polyPainter p(out);
            flake(p, rgbHex(0xFFFFFF), 0, 0, c.r);
        }
        ASSERT_EQ(out.polys.size(), static_cast<std::size_t>(flakePolys));
        // The first arm points along +x from the centre: its corners are width apart in y.
        const auto& arm = out.polys[0].ptsF;
        EXPECT_NEAR(arm[1].X, c.r, 1e-4) << c.r;
        EXPECT_NEAR(arm[0].Y - arm[3].Y, c.width, 1e-4) << c.r;
        const auto& branch = out.polys[1].ptsF;  // the first branch turns by -pi/4 at t = 0.5
        EXPECT_NEAR((branch[1].X + branch[2].X) / 2, 0.5 * c.r + 0.32 * c.r * std::cos(pi / 4),
                    1e-4);
        EXPECT_NEAR((branch[1].Y + branch[2].Y) / 2, -0.32 * c.r * std::sin(pi / 4), 1e-4);
    }
}

TEST(Figures, CrescentWithoutOffsetIsEmpty) {
    recordingSurface out;
    {
        polyPainter p(out);
        crescent(p, rgbHex(0xFFF3B0), 10, 20, 5, 0);
    }
    // Both arcs run over the same half circles, one forth and one back: no area is left.
    const auto& v = out.polys.at(0).ptsF;
    ASSERT_EQ(v.size(), 82u);
    double area = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const pointF& a = v[i];
        const pointF& b = v[(i + 1) % v.size()];
        area += a.X * b.Y - b.X * a.Y;
    }
    EXPECT_NEAR(area / 2, 0, 1e-3);
}

}  // namespace
}  // namespace kalvora
