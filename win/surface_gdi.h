// The drawing surface on GDI, msimg32's gradient fill and the GDI+ flat interface, and the paint
// handler that composes each frame off-screen: a fresh memory bitmap per paint, the whole client
// area drawn into it, one block copy to the window. So no frame shows half drawn, and nothing
// flickers. What is drawn is painting's.
#pragma once

#include <windows.h>

#include "surface.h"

namespace kalvora {

struct app;

// Draws on a device context it does not own. Each primitive deletes every GDI object it makes
// and leaves the context with the pen, brush, font and clip region it had.
class gdiSurface : public surface {
  public:
    explicit gdiSurface(HDC dc) : dc(dc) {}

    void setTransparentText() override;
    void fillRect(int left, int top, int right, int bottom, colorref color) override;
    void fillRound(int left, int top, int right, int bottom, int corner, colorref fill,
                   colorref border) override;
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
    HDC dc;
};

// The paint message: the whole client area of the window, double-buffered.
void onPaint(HWND hwnd, app& a);

}  // namespace kalvora
