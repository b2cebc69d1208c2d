// The seven-segment display: the text split into cells, the cell geometry in the default number
// box, and which segments and separators are lit where.
#include "paint/segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/paint/fake_surface.h"

namespace kalvora {
namespace {

// The default number box at 96 dpi.
constexpr int L = 36, T = 98, R = 462, B = 168;
const colorref lit = rgbHex(0x1C211D), unlit = rgbHex(0xC5CCBF);

struct bounds {
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
};
bounds boundsOf(const std::vector<recordingSurface::poly>& polys) {
    bounds out;
    for (const auto& p : polys)
        for (const pointF& q : p.ptsF) {
            out.l = std::min<double>(out.l, q.X);
            out.t = std::min<double>(out.t, q.Y);
            out.r = std::max<double>(out.r, q.X);
            out.b = std::max<double>(out.b, q.Y);
        }
    return out;
}

struct drawn {
    std::vector<recordingSurface::poly> unlitPolys, litPolys;
};
drawn draw(const std::string& text) {
    recordingSurface out;
    drawSevenSeg(out, L, T, R, B, text, lit, unlit);
    drawn d;
    bool litSeen = false;
    for (const auto& p : out.polys) {
        litSeen = litSeen || p.color == lit;
        // Every unlit shape comes before the first lit one.
        EXPECT_EQ(p.color, litSeen ? lit : unlit) << text;
        (p.color == lit ? d.litPolys : d.unlitPolys).push_back(p);
    }
    EXPECT_EQ(out.deleted, out.created) << "painter not closed for " << text;
    return d;
}

// A shape by its corners, whichever way round it was filled.
std::vector<std::pair<float, float>> corners(const recordingSurface::poly& p) {
    std::vector<std::pair<float, float>> out;
    for (const pointF& q : p.ptsF)
        out.emplace_back(q.X, q.Y);
    std::sort(out.begin(), out.end());
    return out;
}

// Which segments each character lights, after the display's table of characters (the letters
// in any order); a character without an entry lights nothing. A lit shape covers the unlit one
// of its segment exactly, and the unlit ones come as cell 0's middle bar, then a, b, c, d, e, f,
// g of every further cell, so each lit shape names its cell and segment.
TEST(SevenSegment, EachCharacterLightsTheSegmentsOfItsEntry) {
    struct Case {
        const char* ch;
        std::string lit;
    };
    const Case table[] = {
        {"0", "abcdef"},
        {"1", "bc"},
        {"2", "abged"},
        {"3", "abgcd"},
        {"4", "fgbc"},
        {"5", "afgcd"},
        {"6", "afgedc"},
        {"7", "abc"},
        {"8", "abcdefg"},
        {"9", "abcdfg"},
        {"-", "g"},
        {"H", "bcefg"},
        {"A", "abcefg"},
        {"T", "defg"},
        {"E", "adefg"},
        // No entry: the cell shows only its unlit segments.
        {"t", ""},
        {"B", ""},
        {"x", ""},
        {"\xC5\x9F", ""},
    };
    for (const Case& c : table) {
        // After an "8", so that "-" is a character of the number, not its sign.
        const drawn d = draw(std::string("8") + c.ch);
        ASSERT_EQ(d.unlitPolys.size(), 1u + 12 * 7) << c.ch;
        std::map<std::vector<std::pair<float, float>>, std::pair<int, char>> segments;
        segments[corners(d.unlitPolys[0])] = {0, 'g'};
        for (std::size_t i = 1; i < d.unlitPolys.size(); ++i)
            segments[corners(d.unlitPolys[i])] = {1 + static_cast<int>(i - 1) / 7,
                                                  "abcdefg"[(i - 1) % 7]};
        std::string eight, last;
        for (const auto& p : d.litPolys) {
            const auto at = segments.find(corners(p));
            ASSERT_NE(at, segments.end()) << c.ch << ": a lit shape that is no segment";
            (at->second.first == 12 ? last : eight) += at->second.second;
            EXPECT_GE(at->second.first, 11) << c.ch;
        }
        std::string want = c.lit;
        std::sort(want.begin(), want.end());
        std::sort(last.begin(), last.end());
        EXPECT_EQ(last, want) << c.ch;
        std::sort(eight.begin(), eight.end());
        EXPECT_EQ(eight, "abcdefg") << c.ch;
    }
}

TEST(SevenSegment, TextSplitsIntoGlyphsWithTheirSeparators) {
    struct Case {
        const char* text;
        bool negative;
        std::string cells;  // each glyph, followed by its separator if any
    };
    const Case cases[] = {
        {"-12,5", true, "12,5"}, {"1.234.567", false, "1.234.567"}, {",5", false, "5"},
        {"1.,2", false, "1,2"},  {"HATA", false, "HATA"},           {"", false, ""},
        {"--1", true, "-1"},
    };
    for (const Case& c : cases) {
        const segText s = parseSegText(c.text);
        std::string cells;
        for (const glyph& g : s.glyphs) {
            cells += static_cast<char>(g.ch);
            if (g.sep) cells += static_cast<char>(g.sep);
        }
        EXPECT_EQ(s.negative, c.negative) << c.text;
        EXPECT_EQ(cells, c.cells) << c.text;
    }
}

TEST(SevenSegment, GeometryOfTheDefaultBox) {
    const segGeometry m = segLayout(L, T, R, B, 12);
    EXPECT_EQ(m.n, 13);
    EXPECT_NEAR(m.cw, 32.769, 1e-3);
    EXPECT_NEAR(m.Hd, 49.154, 1e-3);
    EXPECT_NEAR(m.Wd, 23.594, 1e-3);
    EXPECT_NEAR(m.tk, 6.134, 1e-3);
    EXPECT_NEAR(m.y0, 108.423, 1e-3);
    EXPECT_NEAR(m.x(0), 40.588, 1e-3);
    EXPECT_EQ(segLayout(L, T, R, B, 0).n, 13);
    // From 20 glyphs on the cells are 21 and narrower, and their width sets the height.
    const segGeometry narrow = segLayout(L, T, R, B, 25);
    EXPECT_EQ(narrow.n, 21);
    EXPECT_NEAR(narrow.cw, 20.286, 1e-3);
    EXPECT_NEAR(narrow.Hd, 1.5 * narrow.cw, 1e-9);
}

TEST(SevenSegment, CountsOfUnlitAndLitShapes) {
    struct Case {
        const char* text;
        std::size_t unlit, lit;
    };
    const Case cases[] = {
        {"", 85, 0},
        {"0", 85, 6},
        {"8", 85, 7},
        {"HATA", 85, 5 + 6 + 4 + 6},
        {"-12,5", 85, 1 + 2 + 5 + 2 + 5},  // minus, digits, point and comma tail
        {"1.234.567", 85, 2 + 1 + 5 + 5 + 4 + 1 + 5 + 6 + 3},
        {"12345678901234567890", 141,
         2 + 5 + 5 + 4 + 5 + 6 + 3 + 7 + 6 + 6 + 2 + 5 + 5 + 4 + 5 + 6 + 3 + 7 + 6 + 6},
        {"x?", 85, 0},  // characters without segments light nothing
    };
    for (const Case& c : cases) {
        const drawn d = draw(c.text);
        EXPECT_EQ(d.unlitPolys.size(), c.unlit) << c.text;
        EXPECT_EQ(d.litPolys.size(), c.lit) << c.text;
    }
}

TEST(SevenSegment, ZeroFillsTheRightmostDigitBox) {
    const drawn d = draw("0");
    const segGeometry m = segLayout(L, T, R, B, 1);
    const bounds b = boundsOf(d.litPolys);
    // a, b, c, d, e and f reach the four edges of the digit.
    EXPECT_NEAR(b.l, m.x(12), 1e-3);
    EXPECT_NEAR(b.r, m.x(12) + m.Wd, 1e-3);
    EXPECT_NEAR(b.t, m.y0, 1e-3);
    EXPECT_NEAR(b.b, m.y0 + m.Hd, 1e-3);
    EXPECT_NEAR(b.l, 433.82, 1e-2);
    // Cell 0 shows only its middle bar: a hexagon from h + gp to Wd - h - gp, pointed at the
    // middle height.
    const auto& bar = d.unlitPolys.front().ptsF;
    ASSERT_EQ(bar.size(), 6u);
    EXPECT_NEAR(bar[0].X, m.x(0) + m.h + m.gp, 1e-3);
    EXPECT_NEAR(bar[0].Y, m.y0 + m.Hd / 2, 1e-3);
    EXPECT_NEAR(bar[3].X, m.x(0) + m.Wd - m.h - m.gp, 1e-3);
    EXPECT_NEAR(bar[1].Y, m.y0 + m.Hd / 2 - m.h, 1e-3);
}

TEST(SevenSegment, MinusAndCommaOfANegativeDecimal) {
    const drawn d = draw("-12,5");
    const segGeometry m = segLayout(L, T, R, B, 3);
    // The minus is the middle bar of cell 9, just left of the 1 in cell 10.
    const bounds minus = boundsOf({d.litPolys[0]});
    EXPECT_NEAR(minus.l, m.x(9) + m.h + m.gp, 1e-3);
    EXPECT_NEAR(minus.r, m.x(9) + m.Wd - m.h - m.gp, 1e-3);
    // After the 1 (2 shapes) and the 2 (5 shapes): the point, centred on the boundary between
    // cells 11 and 12 and level with the digits' bottom, and the comma's tail below it.
    const double o = 0.95 * m.tk;
    const bounds pointBox = boundsOf({d.litPolys[8]});
    EXPECT_NEAR((pointBox.l + pointBox.r) / 2, L + 12 * m.cw, 1e-3);
    EXPECT_NEAR(pointBox.r - pointBox.l, o, 1e-3);
    EXPECT_NEAR(pointBox.b, m.y0 + m.Hd, 1e-3);
    const bounds tail = boundsOf({d.litPolys[9]});
    EXPECT_NEAR(tail.t, m.y0 + m.Hd, 1e-3);
    EXPECT_NEAR(tail.b, m.y0 + m.Hd + 1.9 * o, 1e-3);
    EXPECT_LT(tail.l, pointBox.l);  // the tail leans left under the point
}

TEST(SevenSegment, PointsOfThousands) {
    const drawn d = draw("1.234.567");
    const segGeometry m = segLayout(L, T, R, B, 7);
    // 1 in cell 6, 4 in cell 9: the points sit on the boundaries after them.
    const bounds first = boundsOf({d.litPolys[2]});
    const bounds second = boundsOf({d.litPolys[2 + 1 + 5 + 5 + 4]});
    EXPECT_NEAR((first.l + first.r) / 2, L + 7 * m.cw, 1e-3);
    EXPECT_NEAR((second.l + second.r) / 2, L + 10 * m.cw, 1e-3);
}

TEST(SevenSegment, ALongNumberLosesItsLeftmostDigitsAndTheMinusTakesCellZero) {
    const drawn d = draw("-" + std::string(25, '8'));
    const segGeometry m = segLayout(L, T, R, B, 25);
    ASSERT_EQ(d.litPolys.size(), 1u + 20 * 7);  // five eights are cut off
    const bounds minus = boundsOf({d.litPolys[0]});
    EXPECT_NEAR(minus.l, m.x(0) + m.h + m.gp, 1e-3);
    const bounds digits = boundsOf({d.litPolys.begin() + 1, d.litPolys.end()});
    EXPECT_NEAR(digits.l, m.x(1), 1e-3);
    EXPECT_NEAR(digits.r, m.x(20) + m.Wd, 1e-3);
}

TEST(SevenSegment, HataLightsTheFourRightmostCells) {
    const drawn d = draw("HATA");
    const segGeometry m = segLayout(L, T, R, B, 4);
    const bounds b = boundsOf(d.litPolys);
    EXPECT_NEAR(b.l, m.x(9), 1e-3);
    EXPECT_NEAR(b.r, m.x(12) + m.Wd, 1e-3);
    // The small t has no top bar: H, A, t, A, of which only the As reach the top.
    const bounds t = boundsOf({d.litPolys.begin() + 11, d.litPolys.begin() + 15});
    EXPECT_GT(t.t, m.y0 + m.tk / 2);
}

}  // namespace
}  // namespace kalvora
