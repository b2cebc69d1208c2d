// The painter's grouping held against the figures one by one, for every picture built from
// figures (camouflage, the five scenes at two dpis) and for the seven segments: the same figures
// in the same colours, every pair of figures of different colours that come near each other in
// the order drawn, every figure of a shared call turned the same way, and the fewer calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "paint/painter.h"
#include "paint/patterns.h"
#include "paint/segments.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/one_by_one.h"

namespace kalvora {
namespace {

using figure = recordingSurface::poly;

recordingSurface record(const std::function<void(surface&)>& draw, bool grouped) {
    recordingSurface out;
    if (grouped) {
        draw(out);
    } else {
        const figuresOneByOne order;
        draw(out);
    }
    return out;
}

// A figure whatever the order of its vertices: its colour and its sorted corners.
using figureKey = std::pair<colorref, std::vector<std::pair<float, float>>>;
figureKey keyOf(const figure& f) {
    std::vector<std::pair<float, float>> v;
    for (const pointF& p : f.ptsF)
        v.push_back({p.X, p.Y});
    for (const point& p : f.pts)
        v.push_back({static_cast<float>(p.X), static_cast<float>(p.Y)});
    std::sort(v.begin(), v.end());
    return {f.color, v};
}

struct box {
    double l, t, r, b;
};
box boundsOf(const figure& f) {
    box b{1e300, 1e300, -1e300, -1e300};
    auto add = [&](double x, double y) {
        b.l = std::min(b.l, x), b.r = std::max(b.r, x);
        b.t = std::min(b.t, y), b.b = std::max(b.b, y);
    };
    for (const pointF& p : f.ptsF)
        add(p.X, p.Y);
    for (const point& p : f.pts)
        add(p.X, p.Y);
    return b;
}
// Whether two figures may paint a common pixel: bounds less than a pixel apart.
bool near(const box& a, const box& b) {
    return a.l < b.r + 1 && b.l < a.r + 1 && a.t < b.b + 1 && b.t < a.b + 1;
}

double turn(const figure& f) {
    double a = 0;
    const std::size_t n = f.ptsF.size() + f.pts.size();
    auto x = [&](std::size_t i) { return f.ptsF.empty() ? f.pts[i].X : f.ptsF[i].X; };
    auto y = [&](std::size_t i) { return f.ptsF.empty() ? f.pts[i].Y : f.ptsF[i].Y; };
    for (std::size_t i = 0; i < n; ++i)
        a +=
            static_cast<double>(x(i)) * y((i + 1) % n) - static_cast<double>(x((i + 1) % n)) * y(i);
    return a;
}

// Holds the grouped drawing against the one by one and answers both counts of calls.
std::pair<int, int> checkGrouping(const std::function<void(surface&)>& draw, bool gdiplus) {
    auto run = [&](bool grouped) {
        return record(
            [&](surface& s) {
                static_cast<recordingSurface&>(s).gdiplus = gdiplus;
                draw(s);
            },
            grouped);
    };
    const recordingSurface one = run(false), grouped = run(true);
    EXPECT_EQ(one.fillCalls, static_cast<int>(one.polys.size()));
    EXPECT_EQ(grouped.polys.size(), one.polys.size());
    // Where each figure drawn one by one went: the k-th copy of a figure to the k-th copy.
    std::map<figureKey, std::vector<std::size_t>> at;
    for (std::size_t i = grouped.polys.size(); i-- > 0;)
        at[keyOf(grouped.polys[i])].push_back(i);
    std::vector<std::size_t> moved(one.polys.size());
    for (std::size_t i = 0; i < one.polys.size(); ++i) {
        auto& places = at[keyOf(one.polys[i])];
        if (places.empty()) {
            ADD_FAILURE() << "figure " << i << " is not drawn grouped";
            return {0, 0};
        }
        moved[i] = places.back();
        places.pop_back();
    }
    std::vector<box> bounds;
    for (const figure& f : one.polys)
        bounds.push_back(boundsOf(f));
    int swapped = 0;
    for (std::size_t i = 0; i < one.polys.size(); ++i)
        for (std::size_t j = i + 1; j < one.polys.size(); ++j)
            if (one.polys[i].color != one.polys[j].color && moved[i] > moved[j] &&
                near(bounds[i], bounds[j]))
                ++swapped;
    EXPECT_EQ(swapped, 0) << "figures of different colours that touch changed places";
    // Figures filled together are all turned one way, so the winding rule adds them up.
    std::map<int, int> perCall;
    for (const figure& f : grouped.polys)
        ++perCall[f.call];
    for (const figure& f : grouped.polys) {
        if (perCall[f.call] > 1) {
            EXPECT_GE(turn(f), 0);
        }
    }
    return {one.fillCalls, grouped.fillCalls};
}

TEST(Grouping, PicturesKeepTheirFiguresAndTheirOrderWhereFiguresMeet) {
    struct Case {
        themePattern pattern;
        int w, h;
        double dpi;
    };
    const Case cases[] = {
        {themePattern::camouflage, 500, 614, 96}, {themePattern::winter, 500, 680, 96},
        {themePattern::spring, 500, 680, 96},     {themePattern::summer, 500, 680, 96},
        {themePattern::autumn, 500, 680, 96},     {themePattern::night, 500, 680, 96},
        {themePattern::winter, 750, 1020, 144},   {themePattern::spring, 750, 1020, 144},
        {themePattern::autumn, 750, 1020, 144}};
    for (const Case& c : cases) {
        for (bool gdiplus : {true, false}) {
            SCOPED_TRACE(testing::Message() << "pattern " << code(c.pattern) << " at " << c.dpi
                                            << (gdiplus ? " with GDI+" : " with GDI"));
            const auto [before, after] = checkGrouping(
                [&](surface& s) { drawScene(s, c.pattern, c.w, c.h, c.dpi); }, gdiplus);
            std::printf("pattern %d at %g dpi: %d fills one by one, %d grouped\n", code(c.pattern),
                        c.dpi, before, after);
            EXPECT_LT(after, before);
        }
    }
}

TEST(Grouping, AFigureLargerThanAnyCanvasKeepsEverythingInItsPlace) {
    // Two discs of one colour either side of a huge square of another: the second disc must stay
    // above the square, though the square is too large to be entered in the grid.
    const auto [before, after] = checkGrouping(
        [](surface& s) {
            polyPainter p(s);
            p.color(rgbHex(0x112233));
            p.circle(10, 10, 5);
            p.color(rgbHex(0x445566));
            p.poly({-1e7, -1e7, 1e7, -1e7, 1e7, 1e7, -1e7, 1e7});
            p.color(rgbHex(0x112233));
            p.circle(30, 30, 5);
        },
        true);
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 3);
}

TEST(Grouping, SevenSegmentsTakeOneCallForTheUnlitAndOneForTheLit) {
    for (const char* text : {"-1.234.567,89", "HATA", "8", "12345678901234567890123"}) {
        for (bool gdiplus : {true, false}) {
            SCOPED_TRACE(text);
            const auto [before, after] = checkGrouping(
                [&](surface& s) {
                    drawSevenSeg(s, 36, 98, 462, 168, text, rgbHex(0x102030), rgbHex(0xC0C8C0));
                },
                gdiplus);
            EXPECT_GT(before, 85);
            EXPECT_EQ(after, 2);
        }
    }
    // Nothing lit: the unlit segments alone.
    EXPECT_EQ(checkGrouping([](surface& s) { drawSevenSeg(s, 36, 98, 462, 168, "", 1, 2); }, true),
              std::make_pair(85, 1));
}

}  // namespace
}  // namespace kalvora
