// The drawing surface on GDI, msimg32's gradient fill and the GDI+ flat interface, and the paint
// handler that composes each frame off-screen: a fresh memory bitmap per paint, the whole client
// area drawn into it, one block copy to the window. So no frame shows half drawn, and nothing
// flickers. What is drawn is painting's.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "core/rect.h"
#include "paint/paint_cache.h"
#include "paint/surface.h"

namespace kalvora {

struct windowView;
struct readyFrame;

// Draws on a device context it does not own. Each primitive deletes every GDI object it makes
// and leaves the context with the pen, brush, font and clip region it had. With an origin, the
// context holds only part of the canvas: the point (originX, originY) of the canvas is its (0, 0),
// and every coordinate is moved by that much on the way (GDI clip regions and GDI+ alike, which
// a viewport origin would not both follow).
class gdiSurface : public surface {
  public:
    explicit gdiSurface(HDC dc, int originX = 0, int originY = 0)
        : dc(dc), ox(originX), oy(originY) {}

    void setTransparentText() override;
    void fillRect(int left, int top, int right, int bottom, colorref color) override;
    void fillRound(int left, int top, int right, int bottom, int corner, colorref fill,
                   colorref border) override;
    void fillRing(int left, int top, int right, int bottom, int corner, int width,
                  colorref color) override;
    void gradRound(int left, int top, int right, int bottom, int corner, colorref topColor,
                   colorref bottomColor, colorref border) override;
    void line(int x1, int y1, int x2, int y2, colorref color) override;
    handle createFont(const std::string& face, int height, int weight) override;
    void drawText(std::string_view text, int left, int top, int right, int bottom, handle font,
                  colorref color, unsigned flags) override;
    int textWidth(std::string_view text, handle font) override;

    bool radialGradient(int left, int top, int right, int bottom, colorref centre,
                        colorref edge) override;
    handle gdipGraphics() override;
    handle gdipSolidBrush(std::uint32_t argb) override;
    void gdipFillPolygon(handle graphics, handle brush, const std::vector<pointF>& pts) override;
    void gdipFillFigures(handle graphics, handle brush, const std::vector<pointF>& pts,
                         const std::vector<int>& counts) override;
    void gdipDeleteBrush(handle brush) override;
    void gdipDeleteGraphics(handle graphics) override;

    handle solidBrush(colorref color) override;
    handle solidPen(int width, colorref color) override;
    handle nullPen() override;
    handle select(handle object) override;
    void deleteObject(handle object) override;
    void fillPoly(const std::vector<point>& pts) override;
    void fillPolyPolygon(const std::vector<point>& pts, const std::vector<int>& counts) override;
    void stroke(int x1, int y1, int x2, int y2) override;

    handle compatibleBitmap(int width, int height) override;
    void drawIntoBitmap(handle bitmap, const std::function<void(surface&)>& draw) override;
    void blit(handle bitmap, int left, int top, int width, int height) override;

  private:
    std::vector<pointF> moved(const std::vector<pointF>& pts) const;
    HDC dc;
    int ox, oy;
};

// The paint message: what the update region covers, double-buffered; with a ready frame, the
// first paint copies it where it still shows what the window shows, and frees it either way.
void onPaint(HWND hwnd, const windowView& v, paintCache& cache, readyFrame* ready = nullptr);

// The maker of pictures made ahead (picture_ahead.h), called on the maker's thread: a w × h
// bitmap of the screen's kind, as the back buffers' pictures are, drawn into on a memory context
// of that thread's own. 0 when none could be made.
handle paintOffThread(int w, int h, const std::function<void(surface&)>& draw);

// Paints the frame where it meets the areas (client pixels) onto target through a back buffer
// of the bounds' size, copied to the bounds in one block; a client area of width × height.
void paintAreas(HDC target, const RECT& bounds, const std::vector<rect>& areas, const windowView& v,
                paintCache& cache, int width, int height);

// What the paint message draws for the update region's rectangles (client pixels, target clipped
// to them): each group of bufferGroups through a back buffer of its own bounds.
void paintUpdate(HDC target, const std::vector<rect>& areas, const windowView& v, paintCache& cache,
                 int width, int height);

}  // namespace kalvora
