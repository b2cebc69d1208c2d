// A surface that draws nothing and records every drawing call, in order, so that tests can
// assert on what was painted where. Rectangles, lines and texts are recorded as one line each
// (colours as #RRGGBB), polygons with their colour and vertices. Text is measured as half the
// font's em height per character, or by the glyph model of ink_model.h. GDI+ can be switched off,
// wholly or only for new graphics objects, to see the GDI fallbacks; every object made and deleted
// is counted.
#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/color.h"
#include "paint/surface.h"
#include "tests/paint/ink_model.h"

namespace kalvora {

class recordingSurface : public surface {
  public:
    // Every call as a line, e.g. "fillRound 18 66 482 200 10 #1C211D #1C211D",
    // "drawText KALVORA 22 18 186 38 Segoe UI|-15|800 #FFFFFF 0x24".
    std::vector<std::string> calls;

    // One filled polygon: its colour, whether GDI+ drew it (float vertices) or GDI (integers),
    // and the fill call it came with (polygons filled together share it).
    struct poly {
        colorref color = 0;
        bool antiAliased = false;
        std::vector<pointF> ptsF;
        std::vector<point> pts;
        int call = 0;
    };
    std::vector<poly> polys;
    int fillCalls = 0;  // polygon fill calls, each of one polygon or of several together

    bool gdiplus = true;       // whether new graphics objects can be made
    bool radial = true;        // whether the path gradient can be drawn
    int widthScale = 1;        // text measures this many times its usual width
    bool glyphWidths = false;  // text measures as the glyph model has it (ink_model.h)
    int created = 0;           // brushes and graphics objects made, and deleted
    int deleted = 0;

    struct fontInfo {
        std::string face;
        int height = 0;
        int weight = 0;
    };
    std::vector<fontInfo> fonts;  // handle n is fonts[n - 1]

    std::string fontName(handle f) const {
        if (f == 0 || f > fonts.size()) return "none";
        const fontInfo& i = fonts[f - 1];
        return i.face + "|" + std::to_string(i.height) + "|" + std::to_string(i.weight);
    }

    // The calls whose line starts with the prefix, e.g. "drawText".
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        return out;
    }

    void setTransparentText() override { calls.push_back("setTransparentText"); }
    void fillRect(int l, int t, int r, int b, colorref c) override {
        calls.push_back("fillRect " + box(l, t, r, b) + " " + hexText(c));
    }
    void fillRound(int l, int t, int r, int b, int corner, colorref fill,
                   colorref border) override {
        calls.push_back("fillRound " + box(l, t, r, b) + " " + std::to_string(corner) + " " +
                        hexText(fill) + " " + hexText(border));
    }
    void fillRing(int l, int t, int r, int b, int corner, int width, colorref c) override {
        calls.push_back("fillRing " + box(l, t, r, b) + " " + std::to_string(corner) + " " +
                        std::to_string(width) + " " + hexText(c));
    }
    void gradRound(int l, int t, int r, int b, int corner, colorref top, colorref bottom,
                   colorref border) override {
        calls.push_back("gradRound " + box(l, t, r, b) + " " + std::to_string(corner) + " " +
                        hexText(top) + " " + hexText(bottom) + " " + hexText(border));
    }
    void line(int x1, int y1, int x2, int y2, colorref c) override {
        calls.push_back("line " + box(x1, y1, x2, y2) + " " + hexText(c));
    }
    handle createFont(const std::string& face, int height, int weight) override {
        // Kept apart from calls: when a font is made is the cache's business, not the frame's.
        fonts.push_back({face, height, weight});
        return fonts.size();
    }
    // Every text drawn, as it was asked for.
    struct textCall {
        std::string text;
        int l, t, r, b;
        handle font;
        colorref color;
        unsigned flags;
    };
    std::vector<textCall> texts;

    void drawText(std::string_view text, int l, int t, int r, int b, handle f, colorref c,
                  unsigned flags) override {
        texts.push_back({std::string(text), l, t, r, b, f, c, flags});
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", flags);
        calls.push_back("drawText " + std::string(text) + " " + box(l, t, r, b) + " " +
                        fontName(f) + " " + hexText(c) + " " + hex);
    }
    int textWidth(std::string_view text, handle f) override {
        if (glyphWidths) {
            if (f == 0 || f > fonts.size()) return 0;
            return modelWidth(text, std::abs(fonts[f - 1].height), fonts[f - 1].weight);
        }
        int chars = 0;
        for (unsigned char ch : text)
            if ((ch & 0xC0) != 0x80) ++chars;
        const int em = f == 0 || f > fonts.size() ? 0 : std::abs(fonts[f - 1].height);
        return chars * em / 2 * widthScale;
    }

    bool radialGradient(int l, int t, int r, int b, colorref centre, colorref edge) override {
        if (!gdiplus || !radial) return false;
        calls.push_back("radialGradient " + box(l, t, r, b) + " " + hexText(centre) + " " +
                        hexText(edge));
        return true;
    }
    handle gdipGraphics() override {
        if (!gdiplus) return 0;
        ++created;
        calls.push_back("gdipGraphics");
        return next++;
    }
    handle gdipSolidBrush(std::uint32_t argb) override {
        ++created;
        // The ARGB back to COLORREF, to name the polygon's colour.
        colors[next] = rgb(argb >> 16, argb >> 8, argb);
        return next++;
    }
    void gdipFillPolygon(handle, handle brush, const std::vector<pointF>& pts) override {
        polys.push_back({colors[brush], true, pts, {}, fillCalls++});
    }
    void gdipFillFigures(handle, handle brush, const std::vector<pointF>& pts,
                         const std::vector<int>& counts) override {
        std::size_t at = 0;
        for (int n : counts) {
            polys.push_back({colors[brush],
                             true,
                             std::vector<pointF>(pts.begin() + at, pts.begin() + at + n),
                             {},
                             fillCalls});
            at += static_cast<std::size_t>(n);
        }
        ++fillCalls;
    }
    void gdipDeleteBrush(handle) override { ++deleted; }
    void gdipDeleteGraphics(handle) override {
        ++deleted;
        calls.push_back("gdipDeleteGraphics");
    }

    handle solidBrush(colorref c) override {
        ++created;
        colors[next] = c;
        return next++;
    }
    handle nullPen() override { return nullPenHandle; }
    handle select(handle object) override {
        const bool isPen = object == nullPenHandle || object == defaultPen || pens.count(object);
        handle& slot = isPen ? pen : brush;
        const handle old = slot;
        slot = object;
        return old;
    }
    void deleteObject(handle h) override {
        ++deleted;
        deletedObjects.push_back(h);
    }
    std::vector<handle> deletedObjects;
    void fillPoly(const std::vector<point>& pts) override {
        polys.push_back({colors[brush], false, {}, pts, fillCalls++});
    }
    void fillPolyPolygon(const std::vector<point>& pts, const std::vector<int>& counts) override {
        std::size_t at = 0;
        for (int n : counts) {
            polys.push_back({colors[brush],
                             false,
                             {},
                             std::vector<point>(pts.begin() + at, pts.begin() + at + n),
                             fillCalls});
            at += static_cast<std::size_t>(n);
        }
        ++fillCalls;
    }
    std::vector<int> penWidths;
    handle solidPen(int width, colorref c) override {
        ++created;
        penWidths.push_back(width);
        pens.insert(next);
        colors[next] = c;
        return next++;
    }
    // One stroke with the colour of the pen selected.
    struct line_ {
        colorref color;
        int x1, y1, x2, y2;
    };
    std::vector<line_> strokes;
    void stroke(int x1, int y1, int x2, int y2) override {
        strokes.push_back({colors[pen], x1, y1, x2, y2});
    }

    handle compatibleBitmap(int w, int h) override {
        if (!bitmaps) return 0;
        ++created;
        calls.push_back("compatibleBitmap " + std::to_string(w) + " " + std::to_string(h) + " " +
                        std::to_string(next));
        return next++;
    }
    // What is drawn into a bitmap is recorded here too, between these two lines.
    void drawIntoBitmap(handle bitmap, const std::function<void(surface&)>& draw) override {
        calls.push_back("drawIntoBitmap " + std::to_string(bitmap));
        draw(*this);
        calls.push_back("drawIntoBitmap end");
    }
    void blit(handle bitmap, int l, int t, int w, int h) override {
        calls.push_back("blit " + std::to_string(bitmap) + " " + box(l, t, w, h));
    }
    bool bitmaps = true;  // whether bitmaps can be made

    // What is selected now; a canvas always holds some pen and brush.
    static constexpr handle defaultPen = 900001, defaultBrush = 900002;
    handle pen = defaultPen;
    handle brush = defaultBrush;
    // A pen the canvas holds before the test draws (any other unknown object is a brush).
    void holdPen(handle h) {
        pens.insert(h);
        pen = h;
    }

  private:
    static constexpr handle nullPenHandle = 999999;
    handle next = 1000;  // fonts take 1, 2, ...; other objects from here
    std::map<handle, colorref> colors;
    std::set<handle> pens;

    static std::string box(int l, int t, int r, int b) {
        return std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
               std::to_string(b);
    }
};

}  // namespace kalvora
