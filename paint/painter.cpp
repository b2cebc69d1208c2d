#include "paint/painter.h"

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {
constexpr double pi = 3.14159265358979323846;
}

std::vector<point> gdiPoints(const std::vector<pointF>& pts) {
    std::vector<point> out;
    out.reserve(pts.size());
    // std::lround rounds halves away from zero.
    for (const pointF& p : pts)
        out.push_back({static_cast<std::int32_t>(std::lround(p.X)),
                       static_cast<std::int32_t>(std::lround(p.Y))});
    return out;
}

bool groupFigures = true;

namespace {

// Cells of the grid that decides which figures may change places, in pixels, and the margin
// around a figure's bounds that anti-aliasing and the fallback's rounding may still paint.
constexpr double cellSize = 16;
constexpr double margin = 2;
// Under Wine a fill costs some 85 µs a call and 10 ns a pixel of the area its path spans: a
// figure joins a group only while that stretches the group's bounds by less than this area.
constexpr double joinArea = 8192;

// Twice the signed area: positive for the turn of the ellipses and the segments, negative for
// the other one.
template <typename P>
double turn(const P* pts, int n) {
    double a = 0;
    for (int i = 0; i < n; ++i) {
        const P& p = pts[i];
        const P& q = pts[(i + 1) % n];
        a += static_cast<double>(p.X) * q.Y - static_cast<double>(q.X) * p.Y;
    }
    return a;
}

// Turns every figure of a group the positive way, so that overlapping figures add up under the
// winding rule instead of cancelling; the first vertex stays first.
template <typename P>
void turnAlike(std::vector<P>& pts, const std::vector<int>& counts) {
    std::size_t at = 0;
    for (int n : counts) {
        if (turn(pts.data() + at, n) < 0) std::reverse(pts.begin() + at + 1, pts.begin() + at + n);
        at += static_cast<std::size_t>(n);
    }
}

// The key of the cell of the grid at column x, row y.
std::uint64_t cellKey(double x, double y) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(x)))
               << 32 |
           static_cast<std::uint32_t>(static_cast<std::int32_t>(y));
}

}  // namespace

polyPainter::polyPainter(surface& target) : dc(&target) {
    // Falls back per painter: a canvas GDI+ cannot draw on only costs this job its smoothing.
    g = dc->gdipGraphics();
}

polyPainter::~polyPainter() {
    close();
}

handle polyPainter::gdipBrush(colorref c) {
    auto it = brushes.find(c);
    if (it == brushes.end()) it = brushes.emplace(c, dc->gdipSolidBrush(argb(c))).first;
    return it->second;
}

handle polyPainter::gdiBrush(colorref c) {
    auto it = gdiBr.find(c);
    if (it == gdiBr.end()) it = gdiBr.emplace(c, dc->solidBrush(c)).first;
    return it->second;
}

void polyPainter::draw(colorref c, const std::vector<pointF>& pts) {
    if (g) {
        dc->gdipFillPolygon(g, gdipBrush(c), pts);
        return;
    }
    const handle oldPen = dc->select(dc->nullPen());
    const handle oldBrush = dc->select(gdiBrush(c));
    dc->fillPoly(gdiPoints(pts));
    dc->select(oldBrush);
    dc->select(oldPen);
}

void polyPainter::draw(const group& grp) {
    // A lone figure is filled as it always was, in the alternate mode of a single polygon.
    if (grp.counts.size() == 1) {
        draw(grp.color, grp.pts);
        return;
    }
    if (g) {
        std::vector<pointF> pts = grp.pts;
        turnAlike(pts, grp.counts);
        dc->gdipFillFigures(g, gdipBrush(grp.color), pts, grp.counts);
        return;
    }
    // The fallback turns the rounded vertices, which are the ones it fills.
    std::vector<point> pts = gdiPoints(grp.pts);
    turnAlike(pts, grp.counts);
    const handle oldPen = dc->select(dc->nullPen());
    const handle oldBrush = dc->select(gdiBrush(grp.color));
    dc->fillPolyPolygon(pts, grp.counts);
    dc->select(oldBrush);
    dc->select(oldPen);
}

polyPainter::box polyPainter::box::around(const std::vector<pointF>& pts) {
    box b{pts[0].X, pts[0].Y, pts[0].X, pts[0].Y};
    for (const pointF& p : pts) {
        b.left = std::min(b.left, static_cast<double>(p.X));
        b.right = std::max(b.right, static_cast<double>(p.X));
        b.top = std::min(b.top, static_cast<double>(p.Y));
        b.bottom = std::max(b.bottom, static_cast<double>(p.Y));
    }
    return b;
}

polyPainter::box polyPainter::box::with(const box& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

polyPainter::cellSpan polyPainter::cellSpan::around(const box& bounds) {
    const auto cell = [](double v) { return std::floor(v / cellSize); };
    cellSpan c;
    c.firstColumn = cell(bounds.left - margin), c.lastColumn = cell(bounds.right + margin);
    c.firstRow = cell(bounds.top - margin), c.lastRow = cell(bounds.bottom + margin);
    // A figure far larger than any canvas (or with no finite bounds) is taken to come near
    // every other: nothing drawn before it or after it changes places with it.
    c.everywhere = !std::isfinite(c.firstColumn + c.lastColumn + c.firstRow + c.lastRow) ||
                   std::max({-c.firstColumn, c.lastColumn, -c.firstRow, c.lastRow}) > 1e6 ||
                   (c.lastColumn - c.firstColumn + 1) * (c.lastRow - c.firstRow + 1) > 65536;
    return c;
}

int polyPainter::latestNear(const cellSpan& cells) const {
    int latest = barrier;
    for (double y = cells.firstRow; y <= cells.lastRow; ++y)
        for (double x = cells.firstColumn; x <= cells.lastColumn; ++x) {
            const auto it = lastNear.find(cellKey(x, y));
            if (it != lastNear.end()) latest = std::max(latest, it->second);
        }
    return latest;
}

int polyPainter::groupFor(const box& bounds, int after, bool everywhere) {
    std::vector<int>& ofColour = groupsOf[cur];
    const int last = static_cast<int>(groups.size()) - 1;
    if (everywhere) {
        // A figure that comes near everything may still join the last group, when it is its own.
        if (!ofColour.empty() && ofColour.back() == last) return last;
    } else {
        // Of the groups of its colour that may take it, the one its bounds stretch least, unless
        // that costs more than a call of its own.
        int into = -1;
        double least = joinArea;
        for (auto it = ofColour.rbegin(); it != ofColour.rend() && *it >= after; ++it) {
            const box& held = groups[static_cast<std::size_t>(*it)].bounds;
            const double stretch = held.with(bounds).area() - held.area();
            if (stretch <= least) {
                least = stretch;
                into = *it;
            }
        }
        if (into >= 0) return into;
    }
    groups.push_back({cur, {}, {}, bounds});
    ofColour.push_back(last + 1);
    return last + 1;
}

void polyPainter::markNear(const cellSpan& cells, int into) {
    for (double y = cells.firstRow; y <= cells.lastRow; ++y)
        for (double x = cells.firstColumn; x <= cells.lastColumn; ++x) {
            int& latest = lastNear.try_emplace(cellKey(x, y), into).first->second;
            latest = std::max(latest, into);
        }
}

void polyPainter::fill(const std::vector<pointF>& pts) {
    if (closed || pts.empty()) return;
    if (!groupFigures) {
        draw(cur, pts);
        return;
    }
    const box bounds = box::around(pts);
    const cellSpan cells = cellSpan::around(bounds);
    // The figure must be drawn after the latest group that comes near it.
    const int after = cells.everywhere ? static_cast<int>(groups.size()) - 1 : latestNear(cells);
    const int into = groupFor(bounds, after, cells.everywhere);
    group& grp = groups[static_cast<std::size_t>(into)];
    grp.pts.insert(grp.pts.end(), pts.begin(), pts.end());
    grp.counts.push_back(static_cast<int>(pts.size()));
    grp.bounds = grp.bounds.with(bounds);
    // Nothing after a figure that comes near everything may move before it.
    if (cells.everywhere)
        barrier = into;
    else
        markNear(cells, into);
}

void polyPainter::flush() {
    for (const group& grp : groups)
        draw(grp);
    groups.clear();
    lastNear.clear();
    groupsOf.clear();
    barrier = -1;
}

void polyPainter::close() {
    if (closed) return;
    flush();
    closed = true;
    for (const auto& [c, brush] : brushes)
        if (brush) dc->gdipDeleteBrush(brush);
    for (const auto& [c, brush] : gdiBr)
        if (brush) dc->deleteObject(brush);
    if (g) dc->gdipDeleteGraphics(g);
    brushes.clear();
    gdiBr.clear();
    g = 0;
}

void polyPainter::ellipse(double cx, double cy, double rx, double ry, double rotation) {
    const int n = std::max(14, static_cast<int>(1.3 * std::max(rx, ry)));
    const double cr = std::cos(rotation), sr = std::sin(rotation);
    std::vector<pointF> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * pi * i / n;
        const double ct = std::cos(t), st = std::sin(t);
        pts.push_back({static_cast<float>(cx + rx * ct * cr - ry * st * sr),
                       static_cast<float>(cy + rx * ct * sr + ry * st * cr)});
    }
    fill(pts);
}

void polyPainter::bar(double x1, double y1, double x2, double y2, double width) {
    double len = std::hypot(x2 - x1, y2 - y1);
    if (len == 0) len = 1;  // a bar of no length collapses onto its end point
    const double nx = -(y2 - y1) / len * width * 0.5;
    const double ny = (x2 - x1) / len * width * 0.5;
    auto at = [](double x, double y) {
        return pointF{static_cast<float>(x), static_cast<float>(y)};
    };
    fill({at(x1 + nx, y1 + ny), at(x2 + nx, y2 + ny), at(x2 - nx, y2 - ny), at(x1 - nx, y1 - ny)});
}

void polyPainter::poly(const std::vector<double>& xy) {
    std::vector<pointF> pts;
    pts.reserve(xy.size() / 2);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
        pts.push_back({static_cast<float>(xy[i]), static_cast<float>(xy[i + 1])});
    fill(pts);
}

void radialFill(surface& dc, int left, int top, int right, int bottom, colorref centre,
                colorref edge) {
    if (!dc.radialGradient(left, top, right, bottom, centre, edge))
        dc.gradRound(left, top, right, bottom, 0, centre, edge, edge);
}

}  // namespace kalvora
