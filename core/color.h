// Colours as the program stores them: 32-bit values in the Windows COLORREF layout (red in the low
// byte, then green, then blue), built from and written as #RRGGBB, and the three colour rules
// that themes and painting share: brightness, blending and shading. No drawing happens here.
#pragma once

#include <cstdint>
#include <string>

namespace kalvora {

using colorref = std::uint32_t;

constexpr colorref rgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}

// The colour written #RRGGBB, given as the number 0xRRGGBB.
constexpr colorref rgbHex(std::uint32_t rrggbb) {
    return rgb(rrggbb >> 16, rrggbb >> 8, rrggbb);
}

constexpr unsigned redOf(colorref c) {
    return c & 0xFF;
}
constexpr unsigned greenOf(colorref c) {
    return c >> 8 & 0xFF;
}
constexpr unsigned blueOf(colorref c) {
    return c >> 16 & 0xFF;
}

// "#RRGGBB" in capital hexadecimal digits.
std::string hexText(colorref c);

// Perceived brightness in [0, 1]: (0.299 R + 0.587 G + 0.114 B) / 255.
double lum(colorref c);

// Blend of a and b channel by channel, t being the share of b; each channel truncated, not
// rounded, so mix(#000000, #FFFFFF, 0.5) is #7F7F7F.
colorref mix(colorref a, colorref b, double t);

// k > 0 moves each channel towards 255 by that share, k < 0 towards 0; channels are capped at 255
// and truncated. Callers pass -1 <= k <= 1.
colorref shade(colorref c, double k);

}  // namespace kalvora
