#include "core/contrast_ratio.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kalvora {

namespace {

// An sRGB channel value (0 to 255, possibly fractional) on the linear light scale.
double linear(double v) {
    const double c = v / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double worstAgainst(double l, const backdrop& behind) {
    if (behind.empty()) return 21;
    if (l < behind.low) return ratio(l, behind.low);
    if (l > behind.high) return ratio(l, behind.high);
    return 1;  // some point of the background has the text's own luminance
}

// The smallest share k in (0, 1] for which shade(text, sign * k) reaches `needed`, or -1 when
// not even black or white does. Along one direction the luminance only falls (or only rises),
// so once a shade reaches the ratio every further one does too: a bisection finds the first.
double firstPassing(colorref text, double sign, const backdrop& behind, double needed) {
    auto passes = [&](double k) {
        return worstAgainst(relativeLuminance(shade(text, sign * k)), behind) >= needed;
    };
    if (!passes(1)) return -1;
    double fails = 0, reaches = 1;
    for (int i = 0; i < 40; ++i) {
        const double k = (fails + reaches) / 2;
        (passes(k) ? reaches : fails) = k;
    }
    return reaches;
}

}  // namespace

double relativeLuminance(colorref c) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v)
            t[static_cast<std::size_t>(v)] = linear(v);
        return t;
    }();
    return 0.2126 * table[redOf(c)] + 0.7152 * table[greenOf(c)] + 0.0722 * table[blueOf(c)];
}

double contrastRatio(colorref a, colorref b) {
    return ratio(relativeLuminance(a), relativeLuminance(b));
}

double neededContrast(double emPixels, int weight) {
    const bool large = emPixels >= 24 || (emPixels >= 18.66 && weight >= 700);
    return large ? kLargeTextContrast : kNormalTextContrast;
}

void backdrop::add(colorref c) {
    const double l = relativeLuminance(c);
    low = std::min(low, l);
    high = std::max(high, l);
}

void backdrop::addGradient(colorref first, colorref last, double from, double to) {
    // Where no channel runs against another (a colour and its shades), luminance only rises or
    // only falls along the way and its ends are its extremes. Otherwise it is still convex, so
    // the lightest point is an end, but the darkest can lie inside: the way is sampled.
    const int r = int(redOf(last)) - int(redOf(first));
    const int g = int(greenOf(last)) - int(greenOf(first));
    const int b = int(blueOf(last)) - int(blueOf(first));
    const bool oneWay = (r >= 0 && g >= 0 && b >= 0) || (r <= 0 && g <= 0 && b <= 0);
    const int steps = oneWay ? 1 : 64;
    for (int i = 0; i <= steps; ++i) {
        // A gradient lands on whole channel values; each is taken at the nearest.
        const double t = from + (to - from) * i / steps;
        auto channel = [t](unsigned a, unsigned z) {
            return static_cast<unsigned>(std::lround(a + (double(z) - a) * t));
        };
        const double l = relativeLuminance(rgb(channel(redOf(first), redOf(last)),
                                               channel(greenOf(first), greenOf(last)),
                                               channel(blueOf(first), blueOf(last))));
        low = std::min(low, l);
        high = std::max(high, l);
    }
}

double worstContrast(colorref text, const backdrop& behind) {
    return worstAgainst(relativeLuminance(text), behind);
}

colorref nearestPassingShade(colorref text, const backdrop& behind, double needed) {
    if (worstContrast(text, behind) >= needed) return text;
    const double darker = firstPassing(text, -1, behind, needed);
    const double lighter = firstPassing(text, 1, behind, needed);
    if (darker < 0 && lighter < 0) {
        // Nothing reaches the ratio: the best of the colour, black and white.
        colorref best = text;
        for (colorref c : {shade(text, -1), shade(text, 1)})
            if (worstContrast(c, behind) > worstContrast(best, behind)) best = c;
        return best;
    }
    if (lighter < 0 || (darker >= 0 && darker <= lighter)) return shade(text, -darker);
    return shade(text, lighter);
}

}  // namespace kalvora
