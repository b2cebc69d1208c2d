// Everything painted for an element lies inside the area that a repaint of it covers: the panel
// and the title, each key in every state, style and relief, each tooltip (drawn alone), and the
// number, the tape, the indicators, the status line and the rate line (what differs between two
// whole frames when only that changes), on flat, gradient, radial, pattern and scene themes and
// in high contrast, in every display font, at 96, 100, 120 and 144 dpi (scaled edges round
// differently at each: one exact at 96 and 144 can fall a pixel short at 100). What a call paints
// is taken from the recording surface (its box, its vertices), clipped to the canvas; what is
// drawn into a background bitmap is not on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "paint/areas.h"
#include "paint/paint.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"

namespace kalvora {
namespace {

// The recording surface, with the pixels each call on the canvas may touch: the box of a
// rectangle (a rounded one's right and bottom edges are painted too), of a text, of a line (its
// end point is not painted), the bounds of a polygon's vertices, a copied bitmap.
class boundsSurface : public recordingSurface {
  public:
    struct mark {
        std::string what;
        rect at;
    };
    std::vector<mark> marks;
    int width = 0, height = 0;

    void fillRect(int l, int t, int r, int b, colorref c) override {
        recordingSurface::fillRect(l, t, r, b, c);
        add({l, t, r, b});
    }
    void fillRound(int l, int t, int r, int b, int corner, colorref fill,
                   colorref border) override {
        recordingSurface::fillRound(l, t, r, b, corner, fill, border);
        add({l, t, r + 1, b + 1});
    }
    void gradRound(int l, int t, int r, int b, int corner, colorref top, colorref bottom,
                   colorref border) override {
        recordingSurface::gradRound(l, t, r, b, corner, top, bottom, border);
        add({l, t, r + 1, b + 1});
    }
    void line(int x1, int y1, int x2, int y2, colorref c) override {
        recordingSurface::line(x1, y1, x2, y2, c);
        add({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + (x1 == x2 ? 1 : 0),
             std::max(y1, y2) + (y1 == y2 ? 1 : 0)});
    }
    void drawText(std::string_view text, int l, int t, int r, int b, handle f, colorref c,
                  unsigned flags) override {
        recordingSurface::drawText(text, l, t, r, b, f, c, flags);
        add({l, t, r, b});
    }
    void gdipFillPolygon(handle g, handle brush, const std::vector<pointF>& pts) override {
        const std::size_t before = polys.size();
        recordingSurface::gdipFillPolygon(g, brush, pts);
        addPolys(before);
    }
    void gdipFillFigures(handle g, handle brush, const std::vector<pointF>& pts,
                         const std::vector<int>& counts) override {
        const std::size_t before = polys.size();
        recordingSurface::gdipFillFigures(g, brush, pts, counts);
        addPolys(before);
    }
    void fillPoly(const std::vector<point>& pts) override {
        const std::size_t before = polys.size();
        recordingSurface::fillPoly(pts);
        addPolys(before);
    }
    void fillPolyPolygon(const std::vector<point>& pts, const std::vector<int>& counts) override {
        const std::size_t before = polys.size();
        recordingSurface::fillPolyPolygon(pts, counts);
        addPolys(before);
    }
    void blit(handle bitmap, int l, int t, int w, int h) override {
        recordingSurface::blit(bitmap, l, t, w, h);
        add({l, t, l + w, t + h});
    }
    void drawIntoBitmap(handle bitmap, const std::function<void(surface&)>& draw) override {
        ++intoBitmap;
        recordingSurface::drawIntoBitmap(bitmap, draw);
        --intoBitmap;
    }

  private:
    int intoBitmap = 0;

    void add(rect r) {
        if (intoBitmap > 0) return;
        r = {std::max(r.L, 0), std::max(r.T, 0), std::min(r.R, width), std::min(r.B, height)};
        if (r.L >= r.R || r.T >= r.B) return;  // nothing of it on the canvas
        marks.push_back({calls.empty() ? "" : calls.back(), r});
    }
    void addPolys(std::size_t from) {
        for (std::size_t i = from; i < polys.size(); ++i) {
            const poly& p = polys[i];
            double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
            std::string what = "poly " + hexText(p.color);
            for (const pointF& q : p.ptsF) {
                l = std::min<double>(l, q.X), t = std::min<double>(t, q.Y);
                r = std::max<double>(r, q.X), b = std::max<double>(b, q.Y);
                what += " " + std::to_string(q.X) + "," + std::to_string(q.Y);
            }
            for (const point& q : p.pts) {
                l = std::min<double>(l, q.X), t = std::min<double>(t, q.Y);
                r = std::max<double>(r, q.X + 1), b = std::max<double>(b, q.Y + 1);
                what += " " + std::to_string(q.X) + "," + std::to_string(q.Y);
            }
            add({static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)),
                 static_cast<int>(std::ceil(r)), static_cast<int>(std::ceil(b))});
            if (!marks.empty() && intoBitmap == 0) marks.back().what = what;
        }
    }
};

std::string text(const rect& r) {
    return "(" + std::to_string(r.L) + ", " + std::to_string(r.T) + ", " + std::to_string(r.R) +
           ", " + std::to_string(r.B) + ")";
}

bool inside(const rect& r, const rect& area) {
    return r.L >= area.L && r.T >= area.T && r.R <= area.R && r.B <= area.B;
}

// What one picture has and the other has not, both ways (as many times as it differs).
std::vector<boundsSurface::mark> difference(const std::vector<boundsSurface::mark>& x,
                                            const std::vector<boundsSurface::mark>& y) {
    std::map<std::string, int> count;
    for (const auto& m : x)
        ++count[m.what + text(m.at)];
    for (const auto& m : y)
        --count[m.what + text(m.at)];
    std::vector<boundsSurface::mark> out;
    for (const auto& list : {&x, &y})
        for (const auto& m : *list) {
            int& n = count[m.what + text(m.at)];
            if (list == &x ? n > 0 : n < 0) {
                out.push_back(m);
                n += list == &x ? -1 : 1;
            }
        }
    return out;
}

class areaBoundsTest : public paintShell {
  protected:
    // The looks to paint in: a theme of each kind and high contrast.
    struct look {
        const char* theme;
        bool contrast;
    };
    static constexpr look looks[] = {{"Koyu gri", false}, {"Mavi", false}, {"Deniz mavisi", false},
                                     {"Zebra", false},    {"Kış", false},  {"Koyu gri", true}};
    static constexpr double dpis[] = {96.0, 100.0, 120.0, 144.0};

    void startIn(const look& l, double dpi) {
        start(std::string("tema=") + l.theme + "\r\n", dpi);
        sys.contrast.on = l.contrast;
        sys.contrast.colors = {rgbHex(0x000000), rgbHex(0xFFFFFF), rgbHex(0x101010),
                               rgbHex(0xFFFF00), rgbHex(0x1AEBFF), rgbHex(0x000000),
                               rgbHex(0x3FF23F)};
        a->onSystemColors();
    }
    std::vector<boundsSurface::mark> frame(const std::vector<rect>* areas = nullptr) {
        // Each frame on a surface of its own makes its own fonts, so that two frames name them
        // alike; the background picture, made once, is copied by its handle in every frame.
        cache.fonts.clear();
        boundsSurface dc;
        dc.width = a->clientWidth();
        dc.height = a->clientHeight();
        if (areas)
            paint(viewOf(*a), cache, dc, dc.width, dc.height, *areas);
        else
            paint(viewOf(*a), cache, dc, dc.width, dc.height);
        return dc.marks;
    }
    // Typed keys, without the flash they leave on their keys.
    void typeUnflashed(const std::string& keys) {
        type(keys);
        a->pointer.flash = -1;
    }
    // Whatever differs between the frames before and after the change lies inside the area.
    void expectChangeInside(const std::function<void()>& change, const rect& area,
                            const std::string& what) {
        const auto before = frame();
        change();
        const auto changed = difference(before, frame());
        EXPECT_FALSE(changed.empty()) << what << ": the change shows nowhere";
        for (const auto& m : changed)
            EXPECT_TRUE(inside(m.at, area))
                << what << ": " << m.what << " at " << text(m.at) << " outside " << text(area);
    }
};

TEST_F(areaBoundsTest, EachKeyInEveryStateStyleAndReliefPaintsInsideItsArea) {
    for (const look& l : looks)
        for (double dpi : dpis) {
            startIn(l, dpi);
            for (keyStyle style : {keyStyle::sharp, keyStyle::rounded})
                for (keyRelief relief : {keyRelief::flat, keyRelief::raised, keyRelief::normal}) {
                    a->looks.btnStyle = style;
                    a->looks.depth = relief;
                    for (int i = 0; i < static_cast<int>(a->btnList.size()); ++i)
                        for (int state = 0; state < 4; ++state) {
                            // Up, under the pointer, held down under it, flashed by a key.
                            a->pointer.hover = state >= 1 && state <= 2 ? i : -1;
                            a->pointer.pressed = state == 2 ? i : -1;
                            a->pointer.flash = state == 3 ? i : -1;
                            boundsSurface dc;
                            dc.width = a->clientWidth();
                            dc.height = a->clientHeight();
                            drawButton(viewOf(*a), cache, dc, i);
                            ASSERT_FALSE(dc.marks.empty());
                            const rect area = keyArea(viewOf(*a), i);
                            for (const auto& m : dc.marks)
                                EXPECT_TRUE(inside(m.at, area))
                                    << l.theme << (l.contrast ? " (contrast)" : "") << " at " << dpi
                                    << ", key " << a->btnList[i].ID << ", style " << code(style)
                                    << ", relief " << code(relief) << ", state " << state << ": "
                                    << m.what << " at " << text(m.at) << " outside " << text(area);
                        }
                }
        }
}

TEST_F(areaBoundsTest, EachTooltipPaintsInsideItsArea) {
    for (const look& l : looks)
        for (double dpi : dpis) {
            startIn(l, dpi);
            int shown = 0;
            for (int i = 0; i < static_cast<int>(a->btnList.size()); ++i) {
                a->pointer.tip = i;
                boundsSurface dc;
                dc.width = a->clientWidth();
                dc.height = a->clientHeight();
                // Fonts of this surface at the record's dpi, so that the text is measured.
                paintCache fonts;
                useDpi(fonts, dc, a->dpi);
                drawTip(viewOf(*a), fonts, dc, dc.width, dc.height);
                shown += !dc.marks.empty();
                const rect area = tipArea(viewOf(*a), fonts, dc, i, dc.width, dc.height);
                for (const auto& m : dc.marks)
                    EXPECT_TRUE(inside(m.at, area))
                        << l.theme << (l.contrast ? " (contrast)" : "") << " at " << dpi
                        << ", tooltip of " << a->btnList[i].ID << ": " << m.what << " at "
                        << text(m.at) << " outside " << text(area);
            }
            EXPECT_EQ(shown, 32);  // every key but the ten digits
        }
}

TEST_F(areaBoundsTest, DisplayRowsAndRateLineChangeOnlyInsideTheirAreas) {
    std::string longTape;
    for (int i = 0; i < 40; ++i)
        longTape += std::to_string(1000 + 37 * i) + "+";
    for (const look& l : looks)
        for (double dpi : dpis)
            for (displayFace font :
                 {displayFace::segments, displayFace::handwriting, displayFace::book}) {
                startIn(l, dpi);
                a->looks.font_ = font;
                const std::string where = std::string(l.theme) + (l.contrast ? " (contrast)" : "") +
                                          " at " + std::to_string(static_cast<int>(dpi)) +
                                          ", font " + std::to_string(code(font));
                // The number alone: typed digits write no tape.
                typeUnflashed("7");
                expectChangeInside([&] { typeUnflashed("1234567890123456789"); },
                                   numberArea(viewOf(*a)), "number, " + where);
                // The tape alone: the entry after the last operator stays the number shown.
                a->activate("ac", false);
                typeUnflashed("5+5");
                expectChangeInside(
                    [&] {
                        a->activate("ac", false);
                        typeUnflashed(longTape + "5");
                    },
                    tapeArea(viewOf(*a)), "tape, " + where);
                // The indicators, which move the tape's left edge.
                rect indicatorsAndTape = indicatorArea(viewOf(*a));
                const rect tape = tapeArea(viewOf(*a));
                indicatorsAndTape = {
                    std::min(indicatorsAndTape.L, tape.L), std::min(indicatorsAndTape.T, tape.T),
                    std::max(indicatorsAndTape.R, tape.R), std::max(indicatorsAndTape.B, tape.B)};
                expectChangeInside(
                    [&] {
                        a->calc->Mem = Rat(5);
                        a->calc->GT = Rat(7);
                    },
                    indicatorsAndTape, "indicators, " + where);
                expectChangeInside(
                    [&] {
                        a->calc->Info =
                            "Kurlar alınamadı. Son alınan kurlar kullanılıyor. Kurlar alınamadı.";
                    },
                    statusArea(viewOf(*a)), "status, " + where);
                expectChangeInside([&] { a->refresher.setRateMsg(std::string(300, 'W')); },
                                   rateArea(viewOf(*a), a->clientWidth()), "rate line, " + where);
            }
}

TEST_F(areaBoundsTest, PanelAndTitlePaintInsideTheirAreas) {
    for (const look& l : looks)
        for (double dpi : dpis) {
            startIn(l, dpi);
            const int W = a->clientWidth();
            // A pixel of the panel above the header keys, and one of the title: the frame
            // limited to it draws the background, then only what meets it.
            const std::vector<rect> none,
                panelPixel = {{a->s(300), a->s(12), a->s(300) + 1, a->s(12) + 1}},
                titlePixel = {{a->s(30), a->s(28), a->s(30) + 1, a->s(28) + 1}};
            const auto background = frame(&none);
            const auto panel = difference(background, frame(&panelPixel));
            const auto title = difference(frame(&panelPixel), frame(&titlePixel));
            EXPECT_FALSE(panel.empty()) << l.theme;
            EXPECT_FALSE(title.empty()) << l.theme;
            for (const auto& m : panel)
                EXPECT_TRUE(inside(m.at, panelArea(viewOf(*a), W)))
                    << l.theme << " at " << dpi << ": " << m.what << " at " << text(m.at);
            for (const auto& m : title)
                EXPECT_TRUE(inside(m.at, titleArea(viewOf(*a))))
                    << l.theme << " at " << dpi << ": " << m.what << " at " << text(m.at);
        }
}

}  // namespace
}  // namespace kalvora
