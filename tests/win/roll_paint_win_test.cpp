// The roll window drawn for real into a memory bitmap larger than its client area, at 96 and
// 144 dpi: the paper where nothing is drawn, the red of a negative result in its own row only,
// the tape's ink at the right of its line, nothing beyond the client's right and bottom edges
// (the last row cut through), and text half as tall again at 144 dpi. Text pixels depend on the
// fonts Wine substitutes, so glyphs are only looked for, never compared.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/keys.h"
#include "paint/roll_paint.h"
#include "tests/win/canvas.h"
#include "win/surface_gdi.h"

namespace kalvora {
namespace {

// What stands around the client area before painting, a colour painting never uses.
const colorref marker = rgbHex(0xFF00FF);

bool inkish(colorref p) {
    return lum(p) < 0.45;
}
// The negative colour's hue: clearly more red than green and blue.
bool reddish(colorref p) {
    return redOf(p) > 110 && redOf(p) > greenOf(p) + 60 && redOf(p) > blueOf(p) + 60;
}

struct painted {
    double dpi = 96;
    std::vector<RollEntry> entries;
    rollLayout layout;
    rollView view;
    int canvasW = 0, canvasH = 0;
    std::vector<colorref> pixels;

    colorref at(int x, int y) const { return pixels[static_cast<std::size_t>(y * canvasW + x)]; }
    // The pixels of [l, r) × [t, b) that pass the test.
    template <class Test>
    int count(int l, int t, int r, int b, Test test) const {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    // The rows of [l, r) × [t, b) with an ink pixel: the first and one past the last.
    std::pair<int, int> inkRows(int l, int t, int r, int b) const {
        int first = b, last = t;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (inkish(at(x, y))) {
                    first = std::min(first, y);
                    last = std::max(last, y + 1);
                }
        return {first, last};
    }
};

// A day of three entries, the middle one negative, the last one cut through by the client's
// bottom edge, in a bitmap reaching s(40) beyond the client on the right and below.
painted paintAt(double dpi) {
    painted p;
    p.dpi = dpi;
    p.entries = {RollEntry{{2026, 12, 19, 14, 3, 0}, "12 + 7 =", "19", ""},
                 RollEntry{{2026, 12, 19, 14, 5, 0}, "5 - 12 =", "-7", ""},
                 RollEntry{{2026, 12, 19, 14, 9, 0}, "888 + 888 =", "1.776", ""}};
    p.layout = layoutRoll(p.entries, dpi);
    p.view.dpi = dpi;
    p.view.width = s(rollWidthUnits, dpi);
    p.view.height = entryPlace(p.view, p.layout, 2).T + s(30, dpi);
    p.canvasW = p.view.width + s(40, dpi);
    p.canvasH = p.view.height + s(40, dpi);
    canvas c(p.canvasW, p.canvasH);
    gdiSurface dc(c.dc);
    dc.fillRect(0, 0, p.canvasW, p.canvasH, marker);
    paintCache cache;
    paintRoll(p.entries, p.layout, p.view, cache, dc);
    releaseCache(cache, dc);
    for (int y = 0; y < p.canvasH; ++y)
        for (int x = 0; x < p.canvasW; ++x)
            p.pixels.push_back(c.at(x, y));
    return p;
}

class rollPaintWin : public ::testing::TestWithParam<double> {};

TEST_P(rollPaintWin, PaperRedNegativeRightAlignedTapeAndNothingOutside) {
    const painted p = paintAt(GetParam());
    const double dpi = p.dpi;
    const rollColors c = rollLook(contrastMode{});
    const int W = p.view.width, H = p.view.height, margin = s(rollMarginUnits, dpi);

    // Nothing beyond the client: the marker all along the right and the bottom.
    EXPECT_EQ(p.count(W, 0, p.canvasW, p.canvasH, [](colorref q) { return q != marker; }), 0);
    EXPECT_EQ(p.count(0, H, W, p.canvasH, [](colorref q) { return q != marker; }), 0);
    // The paper in the margins at both sides, from top to bottom, and the last, cut row's
    // result drawn up to the edge (it was not left out).
    EXPECT_EQ(p.count(0, 0, margin - 1, H, [&](colorref q) { return q != c.paper; }), 0);
    EXPECT_EQ(p.count(W - margin + 2, 0, W, H, [&](colorref q) { return q != c.paper; }), 0);
    EXPECT_GT(p.count(margin, H - s(4, dpi), W - margin, H, inkish), 0);

    // Red in the negative result's row, none in the rows of the positive ones.
    const rect rows[] = {entryPlace(p.view, p.layout, 0), entryPlace(p.view, p.layout, 1),
                         entryPlace(p.view, p.layout, 2)};
    EXPECT_GT(p.count(0, rows[1].T, W, rows[1].B, reddish), 10);
    const int redInFirst = p.count(0, rows[0].T, W, rows[0].B, reddish);
    EXPECT_LT(redInFirst * 4, p.count(0, rows[1].T, W, rows[1].B, reddish)) << redInFirst;

    // The first tape is short and right-aligned: its ink ends near the right margin, and the
    // middle of its line, between the time and the tape, is paper.
    const int lineT = rows[0].T + s(5, dpi), lineB = rows[0].T + s(21, dpi);
    EXPECT_GT(p.count(W - margin - s(30, dpi), lineT, W - margin + 1, lineB, inkish), 0);
    EXPECT_EQ(
        p.count(W / 2 - s(40, dpi), lineT, W / 2, lineB, [&](colorref q) { return q != c.paper; }),
        0);
}

INSTANTIATE_TEST_SUITE_P(dpi, rollPaintWin, ::testing::Values(96.0, 144.0));

TEST(rollPaintWinSizes, TextAt144DpiIsHalfAsTallAgainAsAt96) {
    const painted a = paintAt(96), b = paintAt(144);
    // The ink of the first result, "19", in the second line of its row.
    auto height = [](const painted& p) {
        const rect row = entryPlace(p.view, p.layout, 0);
        const auto [first, last] =
            p.inkRows(p.view.width / 2, row.T + s(22, p.dpi), p.view.width, row.B);
        return last - first;
    };
    const int h96 = height(a), h144 = height(b);
    ASSERT_GT(h96, 5);
    EXPECT_GE(h144, 1.3 * h96) << h96 << " → " << h144;
    EXPECT_LE(h144, 1.7 * h96) << h96 << " → " << h144;
}

}  // namespace
}  // namespace kalvora
