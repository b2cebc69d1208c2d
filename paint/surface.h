// The drawing interface that painting works against: a canvas in device pixels of the target,
// with colours in the COLORREF layout (red in the low byte). It offers the program's fixed set of
// primitives (solid, rounded and gradient rectangles, bands inside rounded ones, one-pixel lines,
// single-line text and its width, fonts), the GDI+ calls that the anti-aliased polygon painter and
// the radial background are built from, the plain GDI brushes, pens, polygons and strokes of the
// painter's fallback and of the generated backgrounds, and off-screen bitmaps. An implementation
// carries each call out (GDI and GDI+ in the program, a recording fake in the tests); what is
// drawn, and the caches and fallbacks around these calls, are painting's (painter.h, fonts.h,
// paint.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/color.h"

namespace kalvora {

// An opaque system object (font, brush, pen, bitmap, GDI+ object); 0 means none.
using handle = std::uintptr_t;

// A vertex in pixels for the anti-aliased painter, fractional.
struct pointF {
    float X = 0;
    float Y = 0;
};

// An integer vertex for plain GDI polygons.
struct point {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// Text layout flags, with the values of the system's text drawing; drawText adds "no prefix"
// itself, so an "&" is always shown as it stands.
constexpr unsigned textCenter = 0x1;
constexpr unsigned textRight = 0x2;
constexpr unsigned textVCenter = 0x4;
constexpr unsigned textSingleLine = 0x20;
constexpr unsigned textEndEllipsis = 0x8000;

class surface {
  public:
    virtual ~surface() = default;

    // --- Rectangles, lines and text. Each call makes and frees its own objects and leaves the
    // canvas with the pen, brush, font and clipping it had. ---

    // Text paints no background from now on (set once per frame).
    virtual void setTransparentText() = 0;
    // Fills the rectangle from (left, top) up to, not including, (right, bottom).
    virtual void fillRect(int left, int top, int right, int bottom, colorref color) = 0;
    // A rectangle with rounded corners, filled and framed by a one-pixel border. The corner is
    // the width and height of the ellipse that rounds each corner (18 gives a radius of 9); 0
    // gives square corners.
    virtual void fillRound(int left, int top, int right, int bottom, int corner, colorref fill,
                           colorref border) = 0;
    // The band width pixels wide just inside the rounded rectangle as fillRound covers it
    // (border included): that rectangle less the one inset by width on every side, whose corner
    // is smaller by twice the width (0 at least), filled in one colour.
    virtual void fillRing(int left, int top, int right, int bottom, int corner, int width,
                          colorref color) = 0;
    // A vertical gradient from top to bottom colour, clipped to the rounded rectangle, then
    // framed by a one-pixel border.
    virtual void gradRound(int left, int top, int right, int bottom, int corner, colorref topColor,
                           colorref bottomColor, colorref border) = 0;
    // A one-pixel line; the end point is not painted.
    virtual void line(int x1, int y1, int x2, int y2, colorref color) = 0;

    // A font of the face (UTF-8), with height in pixels (negative: the em height) and weight
    // 100-900. The caller owns and caches it; 0 when it could not be made.
    virtual handle createFont(const std::string& face, int height, int weight) = 0;
    // One line of UTF-8 text laid out in the box by the flags above.
    virtual void drawText(std::string_view text, int left, int top, int right, int bottom,
                          handle font, colorref color, unsigned flags) = 0;
    // The width of the text in the font, in pixels.
    virtual int textWidth(std::string_view text, handle font) = 0;

    // --- GDI+. Every call answers 0 or false when GDI+ is not started or the call fails. ---

    // The radial background: a path gradient from centre colour to edge colour over an
    // ellipse overshooting the rectangle by 22 % of its size on every side. False, and nothing
    // drawn, when GDI+ cannot draw on this canvas.
    virtual bool radialGradient(int left, int top, int right, int bottom, colorref centre,
                                colorref edge) = 0;
    // A graphics object on this canvas with anti-aliasing and half-pixel offset, or 0.
    virtual handle gdipGraphics() = 0;
    // A solid brush of opaque ARGB colour, or 0.
    virtual handle gdipSolidBrush(std::uint32_t argb) = 0;
    // Fills the polygon (alternate fill mode); the vertices pass as they are.
    virtual void gdipFillPolygon(handle graphics, handle brush, const std::vector<pointF>& pts) = 0;
    // Fills several polygons as one path of one closed figure each, in the winding fill mode:
    // counts[i] vertices of pts make figure i, in order. Where figures of the same orientation
    // overlap, the overlap stays filled.
    virtual void gdipFillFigures(handle graphics, handle brush, const std::vector<pointF>& pts,
                                 const std::vector<int>& counts) = 0;
    virtual void gdipDeleteBrush(handle brush) = 0;
    virtual void gdipDeleteGraphics(handle graphics) = 0;

    // --- Plain GDI objects, for polygons and strokes drawn with what is selected. ---

    virtual handle solidBrush(colorref color) = 0;
    // A solid pen of the width in pixels.
    virtual handle solidPen(int width, colorref color) = 0;
    // The stock pen that draws nothing (not to be deleted).
    virtual handle nullPen() = 0;
    // Selects the object into the canvas and answers the one it replaces.
    virtual handle select(handle object) = 0;
    virtual void deleteObject(handle object) = 0;
    // A polygon with the pen and brush selected, in the canvas's current fill mode.
    virtual void fillPoly(const std::vector<point>& pts) = 0;
    // Several polygons (counts[i] vertices of pts each, in order) with the pen and brush
    // selected, in one call and the winding fill mode; the canvas keeps its own fill mode.
    virtual void fillPolyPolygon(const std::vector<point>& pts, const std::vector<int>& counts) = 0;
    // A stroke with the selected pen from (x1, y1) to (x2, y2); the end point is not painted.
    virtual void stroke(int x1, int y1, int x2, int y2) = 0;

    // --- Off-screen bitmaps. ---

    // A bitmap of width × height compatible with this canvas, or 0.
    virtual handle compatibleBitmap(int width, int height) = 0;
    // Runs draw on a canvas of its own that draws into the bitmap (the bitmap is selected into
    // a memory context compatible with this canvas only while draw runs).
    virtual void drawIntoBitmap(handle bitmap, const std::function<void(surface&)>& draw) = 0;
    // Copies the bitmap's top-left width × height pixels to (left, top).
    virtual void blit(handle bitmap, int left, int top, int width, int height) = 0;
};

}  // namespace kalvora
