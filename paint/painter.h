// The anti-aliased polygon painter and the radial background: every circle, bar, outline,
// seven-segment shape and gear is filled through one polyPainter, which draws with GDI+ when it
// could be started and otherwise, silently, with plain GDI polygons without anti-aliasing. The
// painter lives for one drawing job and caches its brushes by colour until it is closed. What
// the shapes are for is the caller's.
//
// Each call to the system costs far more than the size of what it fills, so the painter groups
// its figures: a figure joins a group of its colour that no figure of another colour drawn since
// then comes near, and each group is filled with one call at the end of the job (one GDI+ path
// with a figure per polygon, or one GDI PolyPolygon). Figures that change places never touch, so
// the picture stays what the calls one by one would paint; figures of one group that overlap are
// filled with the winding rule, all turned the same way, so they do not cancel. A path costs with
// the area it spans, too, so a figure far from every group of its colour starts a group of its
// own rather than stretching one over the picture.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/color.h"
#include "paint/surface.h"

namespace kalvora {

// A COLORREF as opaque ARGB for GDI+: 0xFF000000 | red << 16 | green << 8 | blue.
constexpr std::uint32_t argb(colorref c) {
    return 0xFF000000u | redOf(c) << 16 | greenOf(c) << 8 | blueOf(c);
}

// The integer vertices of the GDI fallback: each coordinate rounded to the nearest integer,
// halves away from zero (2.5 becomes 3, -2.5 becomes -3).
std::vector<point> gdiPoints(const std::vector<pointF>& pts);

// Whether painters group their figures (see above). Tests clear it to paint every figure with a
// call of its own, in the order drawn: the picture the grouped calls must reproduce.
extern bool groupFigures;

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
    // Fills the polygon (at least one vertex) in the current colour; grouped, it is drawn by
    // flush or close.
    void fill(const std::vector<pointF>& pts);
    // Draws the figures grouped so far, each group with one call.
    void flush();
    // Draws what is still grouped, then releases the brushes and the graphics object; the
    // painter draws nothing afterwards.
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
    // The bounds of figures, in pixels.
    struct box {
        double left = 0, top = 0, right = 0, bottom = 0;
        static box around(const std::vector<pointF>& pts);  // at least one vertex
        double area() const { return (right - left) * (bottom - top); }
        box with(const box& other) const;  // the bounds of both
    };
    // The cells of the grid a figure may paint on, first and last of each way; or everywhere,
    // for a figure that is taken to come near every other.
    struct cellSpan {
        double firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
        bool everywhere = false;
        static cellSpan around(const box& bounds);
    };
    // Figures of one colour waiting to be filled by one call.
    struct group {
        colorref color = 0;
        std::vector<pointF> pts;
        std::vector<int> counts;
        box bounds;  // of its figures
    };
    void draw(colorref c, const std::vector<pointF>& pts);
    void draw(const group& g);
    // The steps of a grouped fill: the latest group a figure comes near, the group it goes into
    // (a new one when none may take it) and the cells where it is now the latest.
    int latestNear(const cellSpan& cells) const;
    int groupFor(const box& bounds, int after, bool everywhere);
    void markNear(const cellSpan& cells, int into);
    handle gdipBrush(colorref c);
    handle gdiBrush(colorref c);

    surface* dc;
    std::vector<group> groups;
    // The latest group with a figure near each square cell of the canvas, and the groups of
    // each colour in order: a figure may join a group no later group comes near.
    std::unordered_map<std::uint64_t, int> lastNear;
    std::map<colorref, std::vector<int>> groupsOf;
    int barrier = -1;                    // the latest group of a figure that comes near everything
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
