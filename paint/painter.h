// The anti-aliased polygon painter and the radial background: every circle, bar, outline,
// seven-segment shape and gear is filled through one polyPainter, which draws with GDI+ when it
// could be started and otherwise, silently, with plain GDI polygons without anti-aliasing. The
// painter lives for one drawing job and caches its brushes by colour until it is closed. What
// the shapes are for is the caller's.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "color.h"
#include "surface.h"

namespace kalvora {

// A COLORREF as opaque ARGB for GDI+: 0xFF000000 | red << 16 | green << 8 | blue.
constexpr std::uint32_t argb(colorref c) {
    return 0xFF000000u | redOf(c) << 16 | greenOf(c) << 8 | blueOf(c);
}

// The integer vertices of the GDI fallback: each coordinate rounded to the nearest integer,
// halves away from zero (2.5 becomes 3, -2.5 becomes -3).
std::vector<point> gdiPoints(const std::vector<pointF>& pts);

class polyPainter {
  public:
    // A painter on the canvas: with a GDI+ graphics object when GDI+ can draw there, else GDI.
    explicit polyPainter(surface& dc);
    // Closes the painter, so that it is released on every way out of a drawing job.
    ~polyPainter();
    polyPainter(const polyPainter&) = delete;
    polyPainter& operator=(const polyPainter&) = delete;

    // The colour of the next fills.
    void color(colorref c) { cur = c; }
    // Fills the polygon (at least one vertex) in the current colour.
    void fill(const std::vector<pointF>& pts);
    // Releases the brushes and the graphics object; the painter draws nothing afterwards.
    void close();

    // A filled ellipse rotated by rotation radians: max(14, int(1.3 × max(rx, ry))) vertices.
    void ellipse(double cx, double cy, double rx, double ry, double rotation);
    void circle(double cx, double cy, double r) { ellipse(cx, cy, r, r, 0); }
    // A thick line with square ends that stop at the end points.
    void bar(double x1, double y1, double x2, double y2, double width);
    // A polygon from x0, y0, x1, y1, ...; an odd trailing value is ignored.
    void poly(const std::vector<double>& xy);

    bool antiAliased() const { return g != 0; }

  private:
    surface* dc;
    handle g = 0;                        // GDI+ graphics object, 0 when drawing with GDI
    std::map<colorref, handle> brushes;  // GDI+ brushes by colour
    std::map<colorref, handle> gdiBr;    // GDI brushes by colour
    colorref cur = 0;                    // colour of the next fill
    bool closed = false;
};

// The radial background over the rectangle: centre colour in the middle to edge colour
// outside, with GDI+; without it a vertical gradient from centre colour (top) to edge colour.
void radialFill(surface& dc, int left, int top, int right, int bottom, colorref centre,
                colorref edge);

}  // namespace kalvora
