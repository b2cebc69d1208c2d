// The range of dpis the program works at. Windows' own scales run from 100 % to 500 %, 96 to
// 480 dpi; whatever dpi the program is handed (at start-up, by the monitor, by a change of dpi,
// or by another program's message) is taken within that range, so that no font, icon or bitmap
// is ever made larger than the largest scale needs. What a change of dpi does is app.h's.
#pragma once

namespace kalvora {

constexpr double minDpi = 96;
constexpr double maxDpi = 480;

// The dpi within 96 … 480; one that is not a number counts as 96.
inline double usableDpi(double dpi) {
    if (!(dpi >= minDpi)) return minDpi;
    return dpi <= maxDpi ? dpi : maxDpi;
}

}  // namespace kalvora
