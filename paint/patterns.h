// The generated backgrounds of the pattern and scene themes, each painted once for the exact
// client size into a bitmap that painting then only copies: the cache, the dispatch, the frame
// of the anti-aliased pictures, and the three patterns (zebra stripes, leopard fur with rosettes,
// camouflage blobs). The landscapes' figures are scenes.h's. Every picture is deterministic: its
// randomness comes from a generator with a fixed seed (lcg.h), so the same pattern, size and dpi
// always give the same picture.
#pragma once

#include <string>

#include "app.h"
#include "lcg.h"
#include "painter.h"
#include "surface.h"

namespace kalvora {

// The cache key of a picture: pattern, width and height joined by "|", e.g. "1|500|614".
std::string patternKey(int pattern, int w, int h);

// The w × h picture of the pattern, compatible with dc, from the cache in a.patBmp / a.patKey or
// painted afresh (the old bitmap is deleted then). The key has no dpi: a change of dpi frees the
// cached picture (app::onDpiChanged), and the client size differs between any two dpis anyway. The
// bitmap stays the application's: the caller copies it and must not delete it. 0 when no bitmap
// could be made; the next call tries again.
handle patternBitmap(app& a, surface& dc, int pattern, int w, int h);

// The full pictures, at the dpi (lengths in 96-dpi units are multiplied by dpi / 96).
void drawZebra(surface& dc, int w, int h, double dpi);
void drawLeopard(surface& dc, int w, int h, double dpi);
// The anti-aliased pictures, camouflage (3) and the scenes (4 to 8): the background, then the
// figures through one painter.
void drawScene(surface& dc, int pattern, int w, int h, double dpi);

// A filled irregular blob of count points around (cx, cy) with radius r and waviness k, in the
// painter's colour; it takes three values of the generator first.
void blobF(polyPainter& p, lcg& g, int count, double cx, double cy, double r, double k);

}  // namespace kalvora
