/*
 * Draws a number as seven-segment digits in three stages: the text is split into glyphs and a
 * sign, the glyph count and the box fix the cell measures, and polygons are filled cell by cell.
 * The measures are computed once per call, and the unlit and lit passes share them, so a lit
 * segment lands exactly on its faint one. The unlit pass has to come first, because the lit one
 * paints over it. Characters missing from the table still take a cell but light nothing.
 */
#include "paint/segments.h"

#include <algorithm>

#include <boost/locale/utf.hpp>

#include "paint/painter.h"

namespace kalvora {

namespace {

struct segEntry {
    std::int32_t ch;
    std::string_view lit;
};

// "HATA" comes out as H, A, a small t and A.
constexpr segEntry segEntries[] = {
    {'0', "abcdef"}, {'1', "bc"},     {'2', "abged"},  {'3', "abgcd"},   {'4', "fgbc"},
    {'5', "afgcd"},  {'6', "afgedc"}, {'7', "abc"},    {'8', "abcdefg"}, {'9', "abcdfg"},
    {'-', "g"},      {'H', "bcefg"},  {'A', "abcefg"}, {'T', "defg"},    {'E', "adefg"},
};

// The hexagon of one segment of the digit in cell k, pointed at both ends.
std::vector<pointF> segment(const segGeometry& m, int k, char letter) {
    const double ox = m.x(k), oy = m.y0, h = m.h;
    auto at = [&](double dx, double dy) {
        return pointF{static_cast<float>(ox + dx), static_cast<float>(oy + dy)};
    };
    auto horizontal = [&](double yc) {
        const double x1 = h + m.gp, x2 = m.Wd - h - m.gp;
        return std::vector<pointF>{at(x1, yc), at(x1 + h, yc - h), at(x2 - h, yc - h),
                                   at(x2, yc), at(x2 - h, yc + h), at(x1 + h, yc + h)};
    };
    auto vertical = [&](double xc, double y1, double y2) {
        return std::vector<pointF>{at(xc, y1), at(xc + h, y1 + h), at(xc + h, y2 - h),
                                   at(xc, y2), at(xc - h, y2 - h), at(xc - h, y1 + h)};
    };
    // Tips stop gp short of a shared corner point: the top bar starts at (h + gp, h) and the upper
    // left one at (h, h + gp), both measured from (h, h).
    const double upper1 = h + m.gp, upper2 = m.Hd / 2 - m.gp;
    const double lower1 = m.Hd / 2 + m.gp, lower2 = m.Hd - h - m.gp;
    switch (letter) {
        case 'a':
            return horizontal(h);
        case 'g':
            return horizontal(m.Hd / 2);
        case 'd':
            return horizontal(m.Hd - h);
        case 'b':
            return vertical(m.Wd - h, upper1, upper2);
        case 'c':
            return vertical(m.Wd - h, lower1, lower2);
        case 'f':
            return vertical(h, upper1, upper2);
        case 'e':
            return vertical(h, lower1, lower2);
    }
    return {};
}

pointF pt(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

segText parseSegText(std::string_view text) {
    namespace utf = boost::locale::utf;
    segText out;
    // Only the first "-" becomes the flag; a later one is an ordinary glyph that lights the middle
    // bar.
    if (!text.empty() && text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        const char* start = p;
        utf::code_point cp = utf::utf_traits<char>::decode(p, end);
        if (cp == utf::illegal || cp == utf::incomplete) {
            cp = 0xFFFD;  // a stray byte takes a cell of its own and lights nothing
            // Resuming one byte after the start, wherever the decoder stopped, keeps a valid
            // character that follows a broken sequence.
            p = start + 1;
        }
        if (cp == '.' || cp == ',') {
            if (!out.glyphs.empty()) out.glyphs.back().sep = static_cast<std::int32_t>(cp);
        } else {
            out.glyphs.push_back({static_cast<std::int32_t>(cp), 0});
        }
    }
    return out;
}

std::string_view segTable(std::int32_t ch) {
    for (const segEntry& e : segEntries)
        if (e.ch == ch) return e.lit;
    return {};
}

segGeometry segLayout(int left, int top, int right, int bottom, std::size_t glyphs) {
    segGeometry m;
    // The extra cell leaves room for the sign: 5 glyphs give 13 cells, 15 give 16, and 30 give 21.
    m.n = static_cast<int>(std::clamp<std::size_t>(glyphs + 1, 13, 21));
    const double w = right - left, hBox = bottom - top;
    m.left = left;
    m.cw = w / m.n;
    // The tighter of box height and cell width decides: a 260 x 40 box with 13 cells has cw 20, so
    // Hd is min(38, 30) = 30 and y0 lies 5 below the top.
    m.Hd = std::min(hBox - 2, 1.5 * m.cw);
    m.Wd = 0.72 * m.cw;
    m.tk = 0.26 * m.Wd;
    m.h = m.tk / 2;
    m.gp = 0.12 * m.tk;
    m.y0 = top + (hBox - m.Hd) / 2;
    return m;
}

void drawSevenSeg(surface& dc, int left, int top, int right, int bottom, std::string_view text,
                  colorref lit, colorref unlit) {
    const segText cells = parseSegText(text);
    const int m = static_cast<int>(cells.glyphs.size());
    const segGeometry geo = segLayout(left, top, right, bottom, cells.glyphs.size());
    const int n = geo.n;

    polyPainter p(dc);
    p.color(unlit);
    // Cell 0 is where a minus sign goes, so it only shows the middle bar.
    p.fill(segment(geo, 0, 'g'));
    for (int k = 1; k < n; ++k)
        for (char letter : std::string_view("abcdefg"))
            p.fill(segment(geo, k, letter));

    p.color(lit);
    // The sign goes just left of the first glyph: with 3 glyphs in 13 cells the digits take cells
    // 10 to 12 and the sign cell 9. From 20 glyphs up it stays in cell 0.
    if (cells.negative) p.fill(segment(geo, std::max(n - m - 1, 0), 'g'));
    for (int k = 0; k < m; ++k) {
        const int cell = k + n - m;  // right-aligned; the leftmost glyphs of a long text drop out
        // Cell 0 is kept for the sign, so 25 glyphs in 21 cells lose their first five and fill
        // cells 1 to 20.
        if (cell <= 0) continue;
        const glyph& gl = cells.glyphs[static_cast<std::size_t>(k)];
        for (char letter : segTable(gl.ch))
            p.fill(segment(geo, cell, letter));
        if (gl.sep == 0) continue;
        // The point sits on the boundary to the next cell, its bottom level with the digit's.
        const double o = 0.95 * geo.tk;
        const double xd = geo.x(cell) + geo.Wd + (geo.cw - geo.Wd) / 2 - o / 2;
        const double yb = geo.y0 + geo.Hd;
        p.fill({pt(xd, yb - o), pt(xd + o, yb - o), pt(xd + o, yb), pt(xd, yb)});
        // A comma is the same square plus a tail slanting down to the left, reaching 1.9 times the
        // square's side below the digits.
        if (gl.sep == ',')
            p.fill({pt(xd + 0.3 * o, yb), pt(xd + o, yb), pt(xd + 0.15 * o, yb + 1.9 * o),
                    pt(xd - 0.45 * o, yb + 1.9 * o)});
    }
}

}  // namespace kalvora
