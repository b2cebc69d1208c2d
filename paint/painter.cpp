#include "painter.h"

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

polyPainter::polyPainter(surface& target) : dc(&target) {
    // Falls back per painter: a canvas GDI+ cannot draw on only costs this job its smoothing.
    g = dc->gdipGraphics();
}

polyPainter::~polyPainter() {
    close();
}

void polyPainter::fill(const std::vector<pointF>& pts) {
    if (closed || pts.empty()) return;
    if (g) {
        auto it = brushes.find(cur);
        if (it == brushes.end()) it = brushes.emplace(cur, dc->gdipSolidBrush(argb(cur))).first;
        dc->gdipFillPolygon(g, it->second, pts);
        return;
    }
    auto it = gdiBr.find(cur);
    if (it == gdiBr.end()) it = gdiBr.emplace(cur, dc->solidBrush(cur)).first;
    const handle oldPen = dc->select(dc->nullPen());
    const handle oldBrush = dc->select(it->second);
    dc->fillPoly(gdiPoints(pts));
    dc->select(oldBrush);
    dc->select(oldPen);
}

void polyPainter::close() {
    if (closed) return;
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
