/*
 * Shades a key's colour in two stages: faceColour applies down or hover, then topFace builds the
 * fill from that result, so its own down shades come on top.
 */
#include "paint/key_face.h"

namespace kalvora {

colorref faceColour(colorref base, bool hovered, bool down) {
    // Down wins when the pointer is also over the key.
    if (down) return shade(base, -0.12);
    if (hovered) return lum(base) > 0.9 ? shade(base, -0.06) : shade(base, 0.08);
    return base;
}

faceFill topFace(colorref colour, keyRelief relief, bool gradTheme, bool header, bool down) {
    if (relief == keyRelief::flat) {
        const colorref fill = down ? shade(colour, -0.06) : colour;
        return {fill, fill, false};
    }
    // While down the gradient turns over: its darker end moves to the top (-0.16 against -0.06).
    if (relief == keyRelief::raised && !header)
        return {down ? shade(colour, -0.16) : shade(colour, 0.04),
                down ? shade(colour, -0.06) : shade(colour, -0.22), true};
    if (gradTheme || relief == keyRelief::raised)
        return {down ? shade(colour, -0.14) : colour,
                down ? shade(colour, -0.04) : shade(colour, -0.16), true};
    return {colour, colour, false};
}

}  // namespace kalvora
