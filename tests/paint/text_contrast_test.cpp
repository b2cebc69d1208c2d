// Every text of the frame against what the painter put behind it, in all 34 themes, both key
// styles and the three reliefs, with every key also under the pointer and down: the title and
// subtitle, the indicators, tape, number and status line, the rate line, every key label and
// corner mark, the header buttons and the tooltip. The colours come from the recording surface,
// as painted: for each text, the fills under its ink (solid, vertical gradient, radial gradient,
// or a picture, which no text may stand on) from the topmost down to the first that covers it
// wholly. Normal text needs 4.5:1 against every point of that, large text 3:1.
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "core/contrast_ratio.h"
#include "paint/areas.h"
#include "paint/paint.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"

namespace kalvora {
namespace {

// Records, besides the call lines, what each fill covers with which colours, and each text
// with the fills painted before it. What is drawn into a bitmap is kept with the bitmap and
// stands where the bitmap is copied.
class layeredSurface : public recordingSurface {
  public:
    enum class layerKind { solid, vertical, radial, picture };
    struct layer {
        rect box;
        layerKind kind = layerKind::solid;
        colorref first = 0, last = 0;  // the colour, or a gradient's top or centre and its end
        colorref border = 0;
        bool bordered = false;
    };
    struct shownText {
        std::string text;
        rect box;
        handle font = 0;
        colorref color = 0;
        unsigned flags = 0;
        std::size_t below = 0;  // layers[0, below) were painted before it
    };
    std::vector<layer> layers;  // of the frame, in painting order
    std::vector<shownText> texts;

    void newFrame() {
        layers.clear();
        texts.clear();
        calls.clear();
        polys.clear();
        strokes.clear();
    }

    void fillRect(int l, int t, int r, int b, colorref c) override {
        recordingSurface::fillRect(l, t, r, b, c);
        put({{l, t, r, b}, layerKind::solid, c, c});
    }
    void fillRound(int l, int t, int r, int b, int corner, colorref fill,
                   colorref border) override {
        recordingSurface::fillRound(l, t, r, b, corner, fill, border);
        put({{l, t, r, b}, layerKind::solid, fill, fill, border, true});
    }
    void gradRound(int l, int t, int r, int b, int corner, colorref top, colorref bottom,
                   colorref border) override {
        recordingSurface::gradRound(l, t, r, b, corner, top, bottom, border);
        put({{l, t, r, b}, layerKind::vertical, top, bottom, border, true});
    }
    void line(int x1, int y1, int x2, int y2, colorref c) override {
        recordingSurface::line(x1, y1, x2, y2, c);
        put({{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1},
             layerKind::solid,
             c,
             c});
    }
    bool radialGradient(int l, int t, int r, int b, colorref centre, colorref edge) override {
        if (!recordingSurface::radialGradient(l, t, r, b, centre, edge)) return false;
        put({{l, t, r, b}, layerKind::radial, centre, edge});
        return true;
    }
    void gdipFillPolygon(handle g, handle brush, const std::vector<pointF>& pts) override {
        recordingSurface::gdipFillPolygon(g, brush, pts);
        picture(pts);
    }
    void gdipFillFigures(handle g, handle brush, const std::vector<pointF>& pts,
                         const std::vector<int>& counts) override {
        recordingSurface::gdipFillFigures(g, brush, pts, counts);
        picture(pts);
    }
    void fillPoly(const std::vector<point>& pts) override {
        recordingSurface::fillPoly(pts);
        picture(pts);
    }
    void fillPolyPolygon(const std::vector<point>& pts, const std::vector<int>& counts) override {
        recordingSurface::fillPolyPolygon(pts, counts);
        picture(pts);
    }
    void stroke(int x1, int y1, int x2, int y2) override {
        recordingSurface::stroke(x1, y1, x2, y2);
        picture(std::vector<point>{{x1, y1}, {x2, y2}});
    }
    void drawText(std::string_view text, int l, int t, int r, int b, handle f, colorref c,
                  unsigned flags) override {
        recordingSurface::drawText(text, l, t, r, b, f, c, flags);
        if (into == 0)
            texts.push_back({std::string(text), {l, t, r, b}, f, c, flags, layers.size()});
    }
    void drawIntoBitmap(handle bitmap, const std::function<void(surface&)>& draw) override {
        into = bitmap;
        inBitmap[bitmap].clear();
        recordingSurface::drawIntoBitmap(bitmap, draw);
        into = 0;
    }
    void blit(handle bitmap, int l, int t, int w, int h) override {
        recordingSurface::blit(bitmap, l, t, w, h);
        for (layer x : inBitmap[bitmap]) {
            x.box = {x.box.L + l, x.box.T + t, x.box.R + l, x.box.B + t};
            put(x);
        }
    }

  private:
    handle into = 0;  // the bitmap being drawn into, 0 for the frame
    std::map<handle, std::vector<layer>> inBitmap;

    void put(const layer& x) { (into ? inBitmap[into] : layers).push_back(x); }
    template <class P>
    void picture(const std::vector<P>& pts) {
        if (pts.empty()) return;
        double l = pts[0].X, t = pts[0].Y, r = l, b = t;
        for (const P& p : pts) {
            l = std::min<double>(l, p.X), r = std::max<double>(r, p.X);
            t = std::min<double>(t, p.Y), b = std::max<double>(b, p.Y);
        }
        put({{static_cast<int>(std::floor(l)), static_cast<int>(std::floor(t)),
              static_cast<int>(std::ceil(r)) + 1, static_cast<int>(std::ceil(b)) + 1},
             layerKind::picture});
    }
};

bool overlaps(const rect& a, const rect& b) {
    return a.L < b.R && b.L < a.R && a.T < b.B && b.T < a.B;
}
bool covers(const rect& outer, const rect& inner) {
    return outer.L <= inner.L && outer.T <= inner.T && inner.R <= outer.R && inner.B <= outer.B;
}

// Where a text's glyphs fall in its box: as wide as the surface measures it (at most the box),
// placed by the alignment flags, and one em high, centred.
rect inkOf(layeredSurface& s, const layeredSurface::shownText& t) {
    const int em = std::abs(s.fonts[t.font - 1].height);
    const int w = std::min(s.textWidth(t.text, t.font), t.box.R - t.box.L);
    int l = t.box.L;
    if (t.flags & textCenter) l = t.box.L + (t.box.R - t.box.L - w) / 2;
    if (t.flags & textRight) l = t.box.R - w;
    const int top = t.box.T + (t.box.B - t.box.T - em) / 2;
    return {l, top, l + w, top + em};
}

// What lies behind the ink, or a reason why nothing can be said for it.
struct behind {
    backdrop colors;
    std::string problem;
};

behind behindInk(const layeredSurface& s, std::size_t below, const rect& ink) {
    using kind = layeredSurface::layerKind;
    behind out;
    for (std::size_t n = below; n-- > 0;) {
        const layeredSurface::layer& x = s.layers[n];
        if (!overlaps(x.box, ink)) continue;
        const rect part{std::max(x.box.L, ink.L), std::max(x.box.T, ink.T),
                        std::min(x.box.R, ink.R), std::min(x.box.B, ink.B)};
        switch (x.kind) {
            case kind::picture:
                out.problem = "stands on a picture";
                return out;
            case kind::solid:
                out.colors.add(x.first);
                break;
            case kind::vertical: {
                const double h = x.box.B - x.box.T;
                out.colors.addGradient(x.first, x.last, (part.T - x.box.T) / h,
                                       (part.B - x.box.T) / h);
                break;
            }
            case kind::radial: {
                // An ellipse 22 % larger than the box on every side: the share of the way out
                // from the centre is the elliptic distance.
                const double w = x.box.R - x.box.L, h = x.box.B - x.box.T;
                const double cx = x.box.L + w / 2, cy = x.box.T + h / 2;
                const double a = w / 2 + static_cast<int>(0.22 * w);
                const double b = h / 2 + static_cast<int>(0.22 * h);
                auto share = [&](double px, double py) {
                    return std::min(1.0, std::hypot((px - cx) / a, (py - cy) / b));
                };
                const double nx = std::clamp(cx, double(part.L), double(part.R));
                const double ny = std::clamp(cy, double(part.T), double(part.B));
                double far = 0;
                for (double px : {double(part.L), double(part.R)})
                    for (double py : {double(part.T), double(part.B)})
                        far = std::max(far, share(px, py));
                out.colors.addGradient(x.first, x.last, share(nx, ny), far);
                break;
            }
        }
        // A border runs along the edge of its box.
        if (x.bordered && (part.L <= x.box.L || part.T <= x.box.T || part.R >= x.box.R - 1 ||
                           part.B >= x.box.B - 1))
            out.colors.add(x.border);
        if (covers(x.box, ink)) return out;
    }
    out.problem = "has nothing painted behind it";
    return out;
}

bool reachable(const backdrop& behind, double needed) {
    // Only luminance counts, and the shades of any colour run from black to white.
    return worstContrast(rgbHex(0x000000), behind) >= needed ||
           worstContrast(rgbHex(0xFFFFFF), behind) >= needed;
}

double best(const backdrop& behind) {
    return std::max(worstContrast(rgbHex(0x000000), behind),
                    worstContrast(rgbHex(0xFFFFFF), behind));
}

backdrop joined(const backdrop& a, const backdrop& b) {
    backdrop both = a;
    both.low = std::min(a.low, b.low);
    both.high = std::max(a.high, b.high);
    return both;
}

// A text as seen in the frames of one look: in each state of its key (up, under the pointer,
// down; texts outside the keys are up only), its colour and what lay behind it.
struct seenText {
    double needed = 0;
    bool seen[3] = {false, false, false};
    colorref color[3] = {0, 0, 0};
    backdrop behind[3];
    std::string problem;
};

class textContrastTest : public paintShell {
  protected:
    layeredSurface out;
    std::map<std::string, seenText> texts;             // by look, text and key
    std::map<std::string, std::set<colorref>> labels;  // the colours of a kind's labels, by look

    // The key whose face holds the middle of the box, or -1.
    int keyAt(const rect& box) const {
        const int x = (box.L + box.R) / 2, y = (box.T + box.B) / 2;
        for (int i = 0; i < static_cast<int>(a->btnList.size()); ++i) {
            const rect& r = a->btnList[i].rc;
            if (r.L <= x && x < r.R && r.T <= y && y < r.B) return i;
        }
        return -1;
    }

    void measure(const std::string& look) {
        for (const layeredSurface::shownText& t : out.texts) {
            const int key = keyAt(t.box);
            const int state = key < 0                   ? 0
                              : key == a->pointer.hover ? 1
                              : key == a->pointer.flash ? 2
                                                        : 0;
            const behind b = behindInk(out, t.below, inkOf(out, t));
            const auto& f = out.fonts[t.font - 1];
            if (key >= 0 && t.text == a->btnList[key].Label)
                labels[look + " | kind " + std::to_string(code(a->btnList[key].Kind))].insert(
                    t.color);
            seenText& s = texts[look + " | " + t.text + " #" + std::to_string(key)];
            s.needed = neededContrast(std::abs(f.height) * 96.0 / a->dpi, f.weight);
            if (!b.problem.empty()) s.problem = b.problem;
            if (s.seen[state] && s.color[state] != t.color) s.problem = "changes its colour";
            s.seen[state] = true;
            s.color[state] = t.color;
            s.behind[state] = joined(s.behind[state], b.colors);
        }
    }

    // What is wrong with a text, or "". Up, it reaches its ratio wherever any colour can, and
    // is otherwise as good as black or white; it keeps its colour in every state; and it
    // reaches its ratio in all states together, or up and under the pointer together,
    // wherever one colour can.
    static std::string fault(const seenText& s) {
        if (!s.problem.empty()) return s.problem;
        char text[96];
        const double up = worstContrast(s.color[0], s.behind[0]);
        if (reachable(s.behind[0], s.needed) ? up < s.needed : up < best(s.behind[0]) - 0.01) {
            std::snprintf(text, sizeof text, "%.2f:1 up (%.1f:1 needed) in %s", up, s.needed,
                          hexText(s.color[0]).c_str());
            return text;
        }
        for (int i = 1; i < 3; ++i)
            if (s.seen[i] && s.color[i] != s.color[0]) return "changes its colour";
        if (!s.seen[1] || !s.seen[2]) return "";
        for (int states : {3, 2}) {
            backdrop all = s.behind[0];
            for (int i = 1; i < states; ++i)
                all = joined(all, s.behind[i]);
            if (!reachable(all, s.needed)) continue;
            const double worst = worstContrast(s.color[0], all);
            if (worst >= s.needed) return "";
            std::snprintf(text, sizeof text, "%.2f:1 %s (%.1f:1 needed) in %s", worst,
                          states == 3 ? "in some state" : "up or under the pointer", s.needed,
                          hexText(s.color[0]).c_str());
            return text;
        }
        return "";
    }
};

TEST_F(textContrastTest, EveryTextStandsOutInEveryThemeStyleAndRelief) {
    start();
    a->looks.font_ = displayFace::book;  // the number as text
    for (const char* key : {"5", "m+", "1", "2", "+", "7", "="})
        a->calc->Press(key);
    a->calc->Info = "Kurlar güncellendi.";
    a->refresher.setRateMsg(
        "USD 50,8231   EURO 56,0655   GR ALTIN 6.536,27   (çevrimdışı, son: 18.12 16:05)");
    const int keys = static_cast<int>(a->btnList.size());
    for (int theme = 0; theme < static_cast<int>(themes().size()); ++theme) {
        a->looks.theme = theme;
        for (keyStyle style : {keyStyle::sharp, keyStyle::rounded}) {
            for (keyRelief relief : {keyRelief::flat, keyRelief::raised, keyRelief::normal}) {
                a->looks.btnStyle = style;
                a->looks.depth = relief;
                const int W = a->clientWidth(), H = a->clientHeight();
                const std::string look = themes()[theme].Name + " | " + styleNames[code(style)] +
                                         " | " + depthNames[code(relief)];
                a->pointer.hover = a->pointer.flash = a->pointer.pressed = -1;
                a->pointer.tip = index(a->btnList, "avg");
                out.newFrame();
                paint(viewOf(*a), cache, out, W, H);
                measure(look);
                // Each key once under the pointer and once down, two keys a frame.
                a->pointer.tip = -1;
                for (int i = 0; i < keys; ++i) {
                    a->pointer.hover = i;
                    a->pointer.flash = (i + keys / 2) % keys;
                    out.newFrame();
                    paint(viewOf(*a), cache, out, W, H,
                          {keyArea(viewOf(*a), a->pointer.hover),
                           keyArea(viewOf(*a), a->pointer.flash)});
                    measure(look);
                }
            }
        }
    }

    std::string failures;
    for (const auto& [what, seen] : texts) {
        const std::string f = fault(seen);
        if (!f.empty()) failures += "\n" + what + ": " + f;
    }
    // The labels of one kind change together: no two keys of a kind differ in colour.
    for (const auto& [what, colors] : labels)
        if (colors.size() != 1) failures += "\n" + what + ": labels in several colours";
    EXPECT_TRUE(failures.empty()) << failures;
}

}  // namespace
}  // namespace kalvora
