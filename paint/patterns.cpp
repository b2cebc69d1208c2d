/*
 * Paints the generated theme backgrounds and keeps the current one as a bitmap in the paint cache.
 * A request goes to backgroundBitmap, which answers from the cache, takes a picture made ahead, or
 * runs the drawing handed to it; pictureOf packages the same key and drawing for use elsewhere.
 * Zebra and leopard select GDI objects on the surface themselves and restore them, while
 * camouflage and the scenes go through one polyPainter. The random pictures pass a single seeded
 * lcg from step to step, so the order and number of its f() calls are part of the picture: one
 * call more or fewer changes what is painted after it.
 */
#include "paint/patterns.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "paint/picture_ahead.h"
#include "paint/scenes.h"

namespace kalvora {

namespace {

constexpr double pi = 3.14159265358979323846;

// Device coordinates for plain GDI: truncated towards zero.
std::int32_t dev(double v) {
    // 2.9 becomes 2 and -2.9 becomes -2, unlike gdiPoints, which rounds to the nearest integer.
    return static_cast<std::int32_t>(v);
}

// A length of n 96-dpi units in whole pixels.
double rounded(double n, double dpi) {
    // Adding 0.5 before the cast rounds only lengths of zero or more correctly: 9 units at 144 dpi
    // are 13.5, so 14. The result goes back to double so that callers' divisions are not integer
    // ones.
    return static_cast<int>(n * dpi / 96 + 0.5);
}

// Strokes of fur: n short lines of the given colours and lengths (lo to hi units), all leaning
// the same way, with one pen per colour.
void furPass(surface& dc, lcg& g, long n, const std::vector<colorref>& colours, double lo,
             double hi, int w, int h, double u) {
    const int width = std::max(1, static_cast<int>(u + 0.5));
    std::vector<handle> pens;
    for (colorref c : colours)
        pens.push_back(dc.solidPen(width, c));
    // At least one colour is required, since the first pen is selected before any stroke.
    const handle old = dc.select(pens[0]);
    handle current = pens[0];
    const int count = static_cast<int>(colours.size());
    for (long i = 0; i < n; ++i) {
        // Separate declarators fix the order of the five values: position, length, lean and
        // colour. As arguments of one call their order would be unspecified.
        const double a = g.f(), b = g.f(), c = g.f(), d = g.f(), e = g.f();
        // With five colours, e = 0.5 gives 2.5, so index 2; the remainder would turn an e of
        // exactly 1 into index 0 instead of running past the end.
        const handle pen = pens[static_cast<std::size_t>(static_cast<int>(count * e) % count)];
        if (pen != current) {
            dc.select(pen);
            current = pen;
        }
        // For d from 0 to 1 the angle runs from 0.95 to 1.55 radians, where cosine and sine are
        // both positive, so a stroke ends to the right of its start and at a larger y.
        const double theta = (d - 0.5) * 0.6 + 1.25;
        const double len = ((hi - lo) * c + lo) * u;
        dc.stroke(dev(a * w), dev(b * h), dev(std::cos(theta) * len + a * w),
                  dev(std::sin(theta) * len + b * h));
    }
    // The pens must be out of the surface before they are deleted, because GDI does not delete a
    // selected object.
    if (old) dc.select(old);
    for (handle p : pens)
        dc.deleteObject(p);
}

// The leopard's spots: plain GDI polygons, one cached brush per colour.
class spotter {
  public:
    // The null pen keeps outlines off the polygons. The brush selected here mainly serves to learn
    // the previous one, since polygon selects its own.
    explicit spotter(surface& dc) : dc(dc) {
        oldPen = dc.select(dc.nullPen());
        oldBrush = dc.select(brush(rgbHex(0x1B110A)));
    }
    ~spotter() {
        if (oldBrush) dc.select(oldBrush);
        if (oldPen) dc.select(oldPen);
        for (const auto& [c, b] : brushes)
            dc.deleteObject(b);
    }
    // A copy would delete the same brushes a second time.
    spotter(const spotter&) = delete;
    spotter& operator=(const spotter&) = delete;

    void polygon(colorref c, const std::vector<point>& pts) {
        dc.select(brush(c));
        dc.fillPoly(pts);
    }
    // Like blobF, but the generator's values come first, the vertical factor is 0.85 and the
    // vertices are whole pixels.
    void blob(lcg& g, colorref c, int count, double x, double y, double r, double k) {
        const double p1 = g.f(), p2 = g.f(), p3 = g.f();
        std::vector<point> pts;
        pts.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double a = i * 6.283 / count;
            const double rho =
                ((0.6 * std::sin(2 * a + 6.28 * p1) + 0.3 * std::sin(3 * a + 6.28 * p2) +
                  0.2 * std::sin(5 * a + 6.28 * p3)) *
                     k +
                 1) *
                r;
            pts.push_back({dev(std::cos(a) * rho + x), dev(std::sin(a) * rho * 0.85 + y)});
        }
        polygon(c, pts);
    }

  private:
    handle brush(colorref c) {
        auto it = brushes.find(c);
        if (it == brushes.end()) it = brushes.emplace(c, dc.solidBrush(c)).first;
        return it->second;
    }
    surface& dc;
    std::map<colorref, handle> brushes;
    handle oldPen = 0, oldBrush = 0;
};

void drawCamouflage(polyPainter& p, int w, int h, double u) {
    // Density is the number of clusters per square of 40 by 40 units; min and max bound a
    // cluster's size in units.
    struct layer {
        colorref colour;
        double density, min, max;
    };
    const layer layers[] = {{rgbHex(0x4A5530), 1.0, 16, 30},
                            {rgbHex(0x5B4A32), 0.9, 14, 28},
                            {rgbHex(0x8C8A5E), 0.6, 12, 22},
                            {rgbHex(0x23261A), 0.7, 8, 16}};
    lcg g{4242};
    for (const layer& l : layers) {
        p.color(l.colour);
        // At 500 × 614 and u = 1 there are 307000 / 1600 = 191.875 squares, so density 1.0 gives
        // 191 clusters and 0.9 gives 172. The cast to double comes before the product so that w *
        // h cannot overflow an int.
        const int clusters =
            static_cast<int>(l.density * (static_cast<double>(w) * h / ((40 * u) * (40 * u))));
        for (int i = 0; i < clusters; ++i) {
            const double c1 = g.f(), c2 = g.f(), c3 = g.f(), c4 = g.f();
            const double cx = c1 * w, cy = c2 * h;
            const double K = ((l.max - l.min) * c3 + l.min) * u;
            // Two blobs for c4 below 0.5, otherwise three. Each takes three values here and three
            // more inside blobF.
            const int blobs = static_cast<int>(c4 * 2) + 2;
            for (int b = 0; b < blobs; ++b) {
                const double o1 = g.f(), o2 = g.f(), o3 = g.f();
                blobF(p, g, 16, cx + (o1 - 0.5) * K * 1.2, cy + (o2 - 0.5) * K * 0.8,
                      (o3 * 0.4 + 0.6) * K, 0.32);
            }
        }
    }
}

}  // namespace

std::string patternKey(themePattern pattern, int w, int h) {
    return std::to_string(code(pattern)) + "|" + std::to_string(w) + "|" + std::to_string(h);
}

// The word in front keeps these keys apart from patternKey's, which begin with a number.
std::string radialKey(int theme, int w, int h) {
    return "radial|" + std::to_string(theme) + "|" + std::to_string(w) + "|" + std::to_string(h);
}

bool cacheRadial = true;

// Whatever is neither zebra nor leopard goes to drawScene, themePattern::none included; pictureOf
// rules that value out before it builds a drawing.
void drawPattern(surface& dc, themePattern pattern, int w, int h, double dpi) {
    if (pattern == themePattern::zebra)
        drawZebra(dc, w, h, dpi);
    else if (pattern == themePattern::leopard)
        drawLeopard(dc, w, h, dpi);
    else
        drawScene(dc, pattern, w, h, dpi);
}

handle backgroundBitmap(paintCache& cache, surface& dc, const std::string& key, int w, int h,
                        const std::function<void(surface&)>& draw) {
    if (key == cache.patKey && cache.patBmp != 0) return cache.patBmp;
    // The old bitmap goes before the new one is made, and both returns below put a new value into
    // patBmp.
    if (cache.patBmp != 0) dc.deleteObject(cache.patBmp);
    // Made ahead (the theme F2 goes to, or the first frame's): the same drawing, already done.
    if (const handle ready = cache.ahead ? cache.ahead->take(key) : 0) {
        // The cache now owns this bitmap and deletes it on the next change of key, like one it
        // made itself.
        cache.patBmp = ready;
        cache.patKey = key;
        return ready;
    }
    const handle bitmap = dc.compatibleBitmap(w, h);
    if (bitmap) dc.drawIntoBitmap(bitmap, draw);
    cache.patBmp = bitmap;
    cache.patKey = key;
    return bitmap;
}

// The drawing may capture by reference because backgroundBitmap runs it before returning and does
// not keep it.
handle patternBitmap(paintCache& cache, surface& dc, themePattern pattern, int w, int h) {
    const double dpi = cache.dpi;
    return backgroundBitmap(cache, dc, patternKey(pattern, w, h), w, h,
                            [&](surface& into) { drawPattern(into, pattern, w, h, dpi); });
}

// A pattern takes precedence over Radial. Pattern keys come from patternKey, as in patternBitmap,
// so a picture drawn ahead is found under the key that painting asks for.
backgroundPicture pictureOf(const theme& t, int i, int w, int h, double dpi) {
    if (t.Pattern != themePattern::none) {
        const themePattern pattern = t.Pattern;
        return {patternKey(pattern, w, h),
                [pattern, w, h, dpi](surface& into) { drawPattern(into, pattern, w, h, dpi); }};
    }
    if (t.Radial && cacheRadial) {
        const colorref centre = t.Body2, edge = t.Body;
        return {radialKey(i, w, h), [centre, edge, w, h](surface& into) {
                    radialFill(into, 0, 0, w, h, centre, edge);
                }};
    }
    // Here draw is empty as well, and calling it would throw, so the key has to be checked first.
    return {};
}

void blobF(polyPainter& p, lcg& g, int count, double cx, double cy, double r, double k) {
    const double p1 = g.f(), p2 = g.f(), p3 = g.f();
    std::vector<pointF> pts;
    pts.reserve(static_cast<std::size_t>(count));
    // 6.283 and 6.28 as they stand: the blobs are defined by them, not by 2π.
    for (int i = 0; i < count; ++i) {
        const double a = i * 6.283 / count;
        // The three sines add up to at most 1.1 either way, so k = 0.32 keeps the radius between
        // 0.648 r and 1.352 r. A k below about 0.9 keeps it positive.
        const double rho = ((0.6 * std::sin(2 * a + 6.28 * p1) + 0.3 * std::sin(3 * a + 6.28 * p2) +
                             0.2 * std::sin(5 * a + 6.28 * p3)) *
                                k +
                            1) *
                           r;
        pts.push_back({static_cast<float>(std::cos(a) * rho + cx),
                       static_cast<float>(std::sin(a) * rho * 0.8 + cy)});
    }
    p.fill(pts);
}

void drawZebra(surface& dc, int w, int h, double dpi) {
    dc.fillRect(0, 0, w, h, rgbHex(0xF6F6F3));
    const handle brush = dc.solidBrush(rgbHex(0x141414));
    const handle oldPen = dc.select(dc.nullPen());
    const handle oldBrush = dc.select(brush);
    const double p = rounded(44, dpi), dx = rounded(8, dpi), l1 = rounded(70, dpi),
                 l2 = rounded(55, dpi), amp = rounded(9, dpi);
    // Stripes fall by 0.38 per pixel to the right, so those crossing the upper right corner start
    // above the picture, hence the negative start. With w = 500, h = 614 and p = 44 the limit is
    // 858 and the last stripe is 19. Here g is a stripe number, not a generator. The dpi must be
    // large enough for p and dx to be above 0, or the loops would not end.
    for (int g = -12; 0.4 * w + h + p > g * p; ++g) {
        const double phi = std::sin(2.3 * g);
        std::vector<point> upper, lower;
        for (double x = 0; x <= w + dx; x += dx) {
            const double y1 = 0.38 * x + g * p + std::sin(1.7 * g + x / l1) * amp;
            // The thickness stays between 0.11 p and 0.5 p, so the lower edge never crosses the
            // upper one.
            const double y2 = (0.14 * phi + 0.36) * p * (0.25 * std::sin(g + x / l2) + 0.75) + y1;
            upper.push_back({dev(x), dev(y1)});
            lower.push_back({dev(x), dev(y2)});
        }
        // One polygon per stripe: along the upper edge, back along the lower one.
        upper.insert(upper.end(), lower.rbegin(), lower.rend());
        dc.fillPoly(upper);
    }
    if (oldBrush) dc.select(oldBrush);
    if (oldPen) dc.select(oldPen);
    dc.deleteObject(brush);
}

void drawLeopard(surface& dc, int w, int h, double dpi) {
    const double u = dpi / 96;
    const colorref ink = rgbHex(0x1B110A);
    dc.gradRound(-1, -1, w + 1, h + 1, 0, rgbHex(0xE0A95E), rgbHex(0xC98A3E), rgbHex(0xC98A3E));
    lcg g{20261122};
    const double area = static_cast<double>(w) * h;
    // One stroke per 16 square units: 19187 at 500 × 614 and 96 dpi.
    furPass(
        dc, g, static_cast<long>(0.0625 * area / (u * u)),
        {rgbHex(0xE8B670), rgbHex(0xDDA65D), rgbHex(0xD49B52), rgbHex(0xC88D45), rgbHex(0xB97E38)},
        5, 11, w, h, u);
    {
        spotter spots(dc);
        const double v = 66 * u;
        // Rows and columns start one cell outside, so spots shifted inwards or cut by the border
        // fill the edges too.
        for (int r = -1; v + h > r * v; ++r) {
            for (int c = -1; v + w > c * v; ++c) {
                const double g1 = g.f(), g2 = g.f();
                const bool odd = r % 2 != 0;  // row -1 counts as odd
                const double x = (odd ? v / 2 : 0) + c * v + (g1 - 0.5) * v * 0.55;
                const double y = r * v + (g2 - 0.5) * v * 0.55;
                const double g3 = g.f(), g4 = g.f();
                // g4 sizes either kind: a solid spot of 0.07 to 0.13 v, or a rosette of 0.24 to
                // 0.34 v.
                if (g3 < 0.18) {
                    spots.blob(g, ink, 12, x, y, (g4 * 0.06 + 0.07) * v, 0.35);
                    continue;
                }
                const double E = (g4 * 0.1 + 0.24) * v;
                const colorref centres[] = {rgbHex(0xB06C2A), rgbHex(0xA9652A), rgbHex(0xBA7632)};
                // The colour's value is taken before the blob's three, as arguments are evaluated
                // before the body runs.
                spots.blob(g, centres[static_cast<int>(3 * g.f()) % 3], 14, x, y, 0.85 * E, 0.25);
                const int n = static_cast<int>(3 * g.f()) + 3;
                const double L = 6.28 * g.f();
                const double I = 6.283 / n;
                for (int i = 0; i < n; ++i) {
                    const double a1 = g.f(), a2 = g.f(), a3 = g.f(), a4 = g.f();
                    const double O = i * I + L + (0.1 * a1 + 0.04) * I;
                    const double M = (i + 1) * I + L - (0.14 * a2 + 0.06) * I;
                    const double Q = (0.15 * a3 + 1.05) * E;
                    const double T = (0.2 * a4 + 0.42) * E;
                    std::vector<point> outer, inner;
                    for (int j = 0; j <= 12; ++j) {
                        const double t = j / 12.0;
                        const double phi = O + (M - O) * t;
                        // The wobble comes from the angle and the spot's centre, so rosettes
                        // differ without taking generator values.
                        const double omega =
                            0.14 * std::sin(3 * phi + x) + 1 + 0.06 * std::sin(5 * phi + y);
                        outer.push_back({dev(std::cos(phi) * Q * omega + x),
                                         dev(std::sin(phi) * Q * 0.85 * omega + y)});
                        // The band is 0.45 T thick at its ends and T in the middle. At worst ri is
                        // 0.8 × 1.05 E - 0.62 E = 0.22 E, so the inner edge does not pass the
                        // centre.
                        const double ri = omega * Q - (0.55 * std::sin(pi * t) + 0.45) * T;
                        inner.push_back(
                            {dev(std::cos(phi) * ri + x), dev(std::sin(phi) * ri * 0.85 + y)});
                    }
                    outer.insert(outer.end(), inner.rbegin(), inner.rend());
                    spots.polygon(ink, outer);
                }
                if (g.f() < 0.5) {
                    const double b1 = g.f(), b2 = g.f();
                    spots.blob(g, ink, 10, x + (b1 - 0.5) * E * 0.6, y + (b2 - 0.5) * E * 0.5,
                               0.12 * E, 0.3);
                }
            }
        }
        // About 2.2 small dots per cell: 155 at 500 × 614 and 96 dpi.
        const long dots = static_cast<long>(area / (v * v) * 2.2);
        for (long i = 0; i < dots; ++i) {
            const double d1 = g.f(), d2 = g.f(), d3 = g.f();
            spots.blob(g, ink, 10, d1 * w, d2 * h, (0.03 * d3 + 0.02) * v, 0.35);
        }
    }
    // Shorter, sparser strokes go over the finished spots, so fur crosses their edges.
    furPass(dc, g, static_cast<long>(area / 60 / (u * u)),
            {rgbHex(0xDDA65D), rgbHex(0xD49B52), rgbHex(0xC88D45)}, 3, 8, w, h, u);
}

void drawScene(surface& dc, themePattern pattern, int w, int h, double dpi) {
    if (pattern == themePattern::camouflage)
        dc.fillRect(0, 0, w, h, rgbHex(0x6B7445));
    else
        sceneBackground(dc, pattern, w, h);
    // Created after the background, which is drawn straight on the surface; grouped figures may
    // reach it only when the painter closes at the end of this function.
    polyPainter p(dc);
    if (pattern == themePattern::camouflage)
        drawCamouflage(p, w, h, dpi / 96);
    else
        sceneFigures(p, pattern, w, h, dpi);
}

}  // namespace kalvora
