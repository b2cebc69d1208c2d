// How well a text stands out from what lies behind it, measured as WCAG 2.2 measures it: the
// relative luminance of a colour, the contrast ratio of two colours, the ratio that normal and
// large text need, and the nearest shade of a text colour that reaches a ratio against all that
// lies behind it. Pure: which colours lie behind which text is painting's knowledge.
#pragma once

#include "core/color.h"

namespace kalvora {

// The ratios text needs against its background: normal text, and large text (at least 24 px,
// or at least 18.66 px at weight 700 or more, in 96-dpi pixels).
constexpr double kNormalTextContrast = 4.5;
constexpr double kLargeTextContrast = 3.0;

// Relative luminance in [0, 1] of the sRGB colour: 0 for black, 1 for white.
double relativeLuminance(colorref c);

// (lighter + 0.05) / (darker + 0.05) of the two relative luminances: from 1 (the same
// luminance) to 21 (black on white), whichever colour is the lighter.
double contrastRatio(colorref a, colorref b);

// The ratio a text of the em height (96-dpi pixels) and weight needs.
double neededContrast(double emPixels, int weight);

// What lies behind a text, as the range of relative luminances it covers. A text is measured
// against the whole range: a colour inside it meets the background somewhere at a ratio near 1.
struct backdrop {
    double low = 1;   // the darkest point
    double high = 0;  // the lightest point

    bool empty() const { return low > high; }
    // One colour of the background.
    void add(colorref c);
    // The part from `from` to `to` (shares of the way, 0 to 1) of a gradient running from
    // `first` to `last`, each channel changing linearly as the painter's gradients do.
    void addGradient(colorref first, colorref last, double from = 0, double to = 1);
};

// The lowest ratio of the colour against any point of the backdrop (21 for an empty one).
double worstContrast(colorref text, const backdrop& behind);

// `text` itself when it reaches `needed` against the whole backdrop. Otherwise the shade of it,
// shade(text, k), with the smallest |k| that does (towards black or towards white, whichever is
// nearer); when no shade does, the one with the highest worst ratio.
colorref nearestPassingShade(colorref text, const backdrop& behind, double needed);

}  // namespace kalvora
