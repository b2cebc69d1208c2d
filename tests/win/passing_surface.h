// A surface that hands every call on to another one, for the Windows tests that look at what the
// real surface did: it records each text drawn (with its box and font), and it can limit the
// drawing to the texts a filter lets through (no shape at all then) or to the shapes alone, so
// that the ink of one text, or a face without its texts, can be read back from the pixels.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rect.h"
#include "paint/surface.h"

namespace kalvora {

class passingSurface : public surface {
  public:
    explicit passingSurface(surface& to) : to(to) {}

    struct textCall {
        std::string text;
        rect box;
        handle font;
        unsigned flags;
    };
    std::vector<textCall> texts;  // every text asked for, drawn or not

    // When set, only the texts it accepts are drawn, and no shape; when shapesOnly is set, no
    // text is drawn.
    std::function<bool(std::string_view)> onlyText;
    bool shapesOnly = false;

    void setTransparentText() override { to.setTransparentText(); }
    void fillRect(int l, int t, int r, int b, colorref c) override {
        if (shapes()) to.fillRect(l, t, r, b, c);
    }
    void fillRound(int l, int t, int r, int b, int corner, colorref fill,
                   colorref border) override {
        if (shapes()) to.fillRound(l, t, r, b, corner, fill, border);
    }
    void fillRing(int l, int t, int r, int b, int corner, int width, colorref c) override {
        if (shapes()) to.fillRing(l, t, r, b, corner, width, c);
    }
    void gradRound(int l, int t, int r, int b, int corner, colorref top, colorref bottom,
                   colorref border) override {
        if (shapes()) to.gradRound(l, t, r, b, corner, top, bottom, border);
    }
    void line(int x1, int y1, int x2, int y2, colorref c) override {
        if (shapes()) to.line(x1, y1, x2, y2, c);
    }
    handle createFont(const std::string& face, int height, int weight) override {
        return to.createFont(face, height, weight);
    }
    void drawText(std::string_view text, int l, int t, int r, int b, handle f, colorref c,
                  unsigned flags) override {
        texts.push_back({std::string(text), {l, t, r, b}, f, flags});
        if (shapesOnly || (onlyText && !onlyText(text))) return;
        to.drawText(text, l, t, r, b, f, c, flags);
    }
    int textWidth(std::string_view text, handle f) override { return to.textWidth(text, f); }
    bool radialGradient(int l, int t, int r, int b, colorref centre, colorref edge) override {
        return shapes() ? to.radialGradient(l, t, r, b, centre, edge) : true;
    }
    handle gdipGraphics() override { return to.gdipGraphics(); }
    handle gdipSolidBrush(std::uint32_t argb) override { return to.gdipSolidBrush(argb); }
    void gdipFillPolygon(handle g, handle brush, const std::vector<pointF>& pts) override {
        if (shapes()) to.gdipFillPolygon(g, brush, pts);
    }
    void gdipFillFigures(handle g, handle brush, const std::vector<pointF>& pts,
                         const std::vector<int>& counts) override {
        if (shapes()) to.gdipFillFigures(g, brush, pts, counts);
    }
    void gdipDeleteBrush(handle brush) override { to.gdipDeleteBrush(brush); }
    void gdipDeleteGraphics(handle g) override { to.gdipDeleteGraphics(g); }
    handle solidBrush(colorref c) override { return to.solidBrush(c); }
    handle solidPen(int width, colorref c) override { return to.solidPen(width, c); }
    handle nullPen() override { return to.nullPen(); }
    handle select(handle object) override { return to.select(object); }
    void deleteObject(handle object) override { to.deleteObject(object); }
    void fillPoly(const std::vector<point>& pts) override {
        if (shapes()) to.fillPoly(pts);
    }
    void fillPolyPolygon(const std::vector<point>& pts, const std::vector<int>& counts) override {
        if (shapes()) to.fillPolyPolygon(pts, counts);
    }
    void stroke(int x1, int y1, int x2, int y2) override {
        if (shapes()) to.stroke(x1, y1, x2, y2);
    }
    handle compatibleBitmap(int w, int h) override { return to.compatibleBitmap(w, h); }
    void drawIntoBitmap(handle bitmap, const std::function<void(surface&)>& draw) override {
        to.drawIntoBitmap(bitmap, draw);
    }
    void blit(handle bitmap, int l, int t, int w, int h) override {
        if (shapes()) to.blit(bitmap, l, t, w, h);
    }

  private:
    bool shapes() const { return !onlyText; }
    surface& to;
};

}  // namespace kalvora
