// The generated backgrounds of the pattern and scene themes, each painted once for the exact
// client size into a bitmap that painting then only copies: the cache, the dispatch, the frame
// of the anti-aliased pictures, and the three patterns (zebra stripes, leopard fur with rosettes,
// camouflage blobs). The landscapes' figures are scenes.h's. Every picture is deterministic: its
// randomness comes from a generator with a fixed seed (lcg.h), so the same pattern, size and dpi
// always give the same picture.
#pragma once

#include <functional>
#include <string>

#include "core/themes.h"
#include "paint/lcg.h"
#include "paint/paint_cache.h"
#include "paint/painter.h"
#include "paint/surface.h"

namespace kalvora {

// The cache key of a picture: pattern, width and height joined by "|", e.g. "1|500|614".
std::string patternKey(themePattern pattern, int w, int h);
// The cache key of a radial background: "radial", the theme, width and height joined by "|".
std::string radialKey(int theme, int w, int h);

// The paint cache keeps one background bitmap (patBmp under patKey): the picture of a pattern or
// scene theme, or the radial theme's gradient, painted once for the client size.
// backgroundBitmap answers the w × h bitmap under the key, compatible with dc, from that cache
// or drawn afresh by draw (the old bitmap is deleted then). The bitmap stays the cache's: the
// caller copies it and must not delete it. 0 when no bitmap could be made; the next call tries
// again. The key has no dpi: a frame at another dpi frees the cached picture (useDpi), and the
// client size differs between any two dpis anyway.
handle backgroundBitmap(paintCache& cache, surface& dc, const std::string& key, int w, int h,
                        const std::function<void(surface&)>& draw);
// The picture of the pattern at the cache's dpi, through that cache.
handle patternBitmap(paintCache& cache, surface& dc, themePattern pattern, int w, int h);

// The background picture a frame of theme t (index i of the table) takes from the cache at
// w × h and dpi: its key and its drawing, which owns copies of all it reads (it may run on
// another thread). An empty key for a theme that paints its background on every frame (flat,
// gradient, and the radial one while cacheRadial is off).
struct backgroundPicture {
    std::string key;
    std::function<void(surface&)> draw;
};
backgroundPicture pictureOf(const theme& t, int i, int w, int h, double dpi);

// Whether the radial background is drawn once into the cache and copied from there. Tests clear
// it to draw it on every frame, the picture the copy must match.
extern bool cacheRadial;

// The full pictures, at the dpi (lengths in 96-dpi units are multiplied by dpi / 96): the
// pattern's or scene's, and each one's own.
void drawPattern(surface& dc, themePattern pattern, int w, int h, double dpi);
void drawZebra(surface& dc, int w, int h, double dpi);
void drawLeopard(surface& dc, int w, int h, double dpi);
// The anti-aliased pictures, camouflage and the five scenes: the background, then the figures
// through one painter.
void drawScene(surface& dc, themePattern pattern, int w, int h, double dpi);

// A filled irregular blob of count points around (cx, cy) with radius r and waviness k, in the
// painter's colour; it takes three values of the generator first.
void blobF(polyPainter& p, lcg& g, int count, double cx, double cy, double r, double k);

}  // namespace kalvora
