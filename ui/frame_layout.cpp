/*
 * Scales fixed 96-dpi coordinates to device pixels. The boxes inside the display are offsets from
 * displayFace, so they move with it.
 */
#include "ui/frame_layout.h"

#include "core/keys.h"

namespace kalvora {

rect panelBox(double dpi, int width) {
    return {s(8, dpi), s(8, dpi), width - s(8, dpi), s(212, dpi)};
}

rect titleBox(double dpi) {
    return {s(22, dpi), s(18, dpi), s(186, dpi), s(38, dpi)};
}

rect subtitleBox(double dpi) {
    return {s(22, dpi), s(38, dpi), s(186, dpi), s(54, dpi)};
}

rect displayBezel(double dpi) {
    return {s(18, dpi), s(66, dpi), s(482, dpi), s(200, dpi)};
}

rect displayFace(double dpi) {
    // Sums of separately scaled terms, as every position of the frame.
    return {s(18, dpi) + s(8, dpi), s(66, dpi) + s(8, dpi), s(482, dpi) - s(8, dpi),
            s(200, dpi) - s(8, dpi)};
}

rect indicatorBox(double dpi) {
    const rect d = displayFace(dpi);
    return {d.L + s(10, dpi), d.T + s(4, dpi), d.R, d.T + s(22, dpi)};
}

rect tapeBox(double dpi, int indicatorWidth) {
    const rect d = displayFace(dpi);
    // indicatorWidth is already in pixels, so it is added unscaled. With the face at (26, 74) -
    // (474, 192) and width 0, the tape spans 60 to 464.
    return {d.L + s(10, dpi) + indicatorWidth + s(24, dpi), d.T + s(2, dpi), d.R - s(10, dpi),
            d.T + s(24, dpi)};
}

rect numberBox(double dpi) {
    const rect d = displayFace(dpi);
    // Starts at the tape's bottom edge, T + 24, and ends 2 units above the status line.
    return {d.L + s(10, dpi), d.T + s(24, dpi), d.R - s(12, dpi), d.B - s(24, dpi)};
}

rect statusBox(double dpi) {
    const rect d = displayFace(dpi);
    return {d.L + s(10, dpi), d.B - s(22, dpi), d.R - s(10, dpi), d.B - s(3, dpi)};
}

rect rateBox(double dpi) {
    // The top is the same scaled 212 as panelBox's bottom, so the two meet without a gap.
    return {s(18, dpi), s(212, dpi), s(482, dpi), s(232, dpi)};
}

}  // namespace kalvora
