/*
 * Integer arithmetic on rectangles that keeps no state between calls. The dpi is found by trial
 * against the scaled size plus the frame, while the placing functions shift a box and never resize
 * it.
 */
#include "ui/window_fit.h"

#include <algorithm>
#include <cmath>

#include "core/keys.h"

namespace kalvora {

double fittingDpi(double screenDpi, int widthUnits, int heightUnits, int frameW, int frameH,
                  const rect& work) {
    const double top = screenDpi >= 96 ? screenDpi : 96;
    if (work.R <= work.L || work.B <= work.T) return top;
    const auto fits = [&](double dpi) {
        return s(widthUnits, dpi) + frameW <= work.R - work.L &&
               s(heightUnits, dpi) + frameH <= work.B - work.T;
    };
    // The trials below skip top itself: from 144 they start at 143, from 120.5 at 120.
    if (fits(top)) return top;
    // Whole dpis below, the largest first: the sizes grow with the dpi, so the first that fits
    // is the largest.
    for (double dpi = std::ceil(top) - 1; dpi > 96; --dpi)
        if (fits(dpi)) return dpi;
    return 96;
}

screenPoint centredIn(const rect& work, int w, int h) {
    screenPoint p{work.L + (work.R - work.L - w) / 2, work.T + (work.B - work.T - h) / 2};
    p.Y = std::max(p.Y, static_cast<int>(work.T));
    return p;
}

int keptTop(const rect& work, int top, int h) {
    if (top + h <= work.B) return top;
    return std::max(static_cast<int>(work.T), static_cast<int>(work.B) - h);
}

std::optional<rect> withinWork(const rect& box, const rect& work) {
    const int w = box.R - box.L, h = box.B - box.T;
    // Must precede the clamps: std::clamp is undefined when its lower bound exceeds its upper one,
    // as it would for a box larger than the work area.
    if (w > work.R - work.L || h > work.B - work.T) return std::nullopt;
    const int left = std::clamp(box.L, work.L, work.R - w);
    const int top = std::clamp(box.T, work.T, work.B - h);
    return rect{left, top, left + w, top + h};
}

}  // namespace kalvora
