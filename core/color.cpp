#include "core/color.h"

#include <cmath>
#include <cstdio>

namespace kalvora {

namespace {

// A computed channel becomes a byte by truncation towards zero, keeping the low 8 bits of the
// integer. Reducing modulo 256 before the conversion keeps it defined for any finite value.
unsigned channelByte(double v) {
    if (!std::isfinite(v)) return 0;
    double low = std::fmod(std::trunc(v), 256.0);
    return static_cast<unsigned>(static_cast<int>(low)) & 0xFF;
}

}  // namespace

std::string hexText(colorref c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", redOf(c), greenOf(c), blueOf(c));
    return text;
}

double lum(colorref c) {
    return (0.299 * redOf(c) + 0.587 * greenOf(c) + 0.114 * blueOf(c)) / 255;
}

colorref mix(colorref a, colorref b, double t) {
    auto channel = [t](unsigned x, unsigned y) { return channelByte(x * (1 - t) + y * t); };
    return rgb(channel(redOf(a), redOf(b)), channel(greenOf(a), greenOf(b)),
               channel(blueOf(a), blueOf(b)));
}

colorref shade(colorref c, double k) {
    auto channel = [k](unsigned v) {
        double out = k >= 0 ? (255.0 - v) * k + v : v * (1 + k);
        if (out > 255) out = 255;
        return channelByte(out);
    };
    return rgb(channel(redOf(c)), channel(greenOf(c)), channel(blueOf(c)));
}

}  // namespace kalvora
