/*
 * Chooses the order of a black and a white band by their worst contrast against the face's two end
 * colours, and paints them as nested rings.
 */
#include "paint/focus_ring.h"

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {

constexpr colorref black = rgbHex(0x000000);
constexpr colorref white = rgbHex(0xFFFFFF);

}  // namespace

int ringBand(double dpi) {
    // The small allowance keeps exact multiples (144 dpi: 3) from rounding up a pixel further.
    return std::max(2, static_cast<int>(std::ceil(2 * dpi / 96 - 1e-9)));
}

ringTones ringTonesFor(colorref faceTop, colorref faceBottom) {
    const double onBlack =
        std::min(contrastRatio(black, faceTop), contrastRatio(black, faceBottom));
    const double onWhite =
        std::min(contrastRatio(white, faceTop), contrastRatio(white, faceBottom));
    // A tie puts black inside.
    return onBlack >= onWhite ? ringTones{white, black} : ringTones{black, white};
}

void drawFocusRing(surface& dc, const rect& face, int corner, int band, const ringTones& tones) {
    dc.fillRing(face.L, face.T, face.R, face.B, corner, band, tones.outer);
    // Moving in by band on both sides narrows the corner's ellipse width by twice that; corner 6
    // with band 4 stops at 0.
    dc.fillRing(face.L + band, face.T + band, face.R - band, face.B - band,
                std::max(0, corner - 2 * band), band, tones.inner);
}

}  // namespace kalvora
