// The colours of a key's top face as it is painted in each relief and state: the face colour
// under the pointer and while down, then the top face's fill or gradient. Painting draws the
// faces with these; the text colours measure labels and marks against the same colours, so the
// two can never disagree. Shapes, shadows and plinths are painting's own (paint.cpp).
#pragma once

#include "core/color.h"
#include "core/keys.h"

namespace kalvora {

// The face colour of a key: lighter under the pointer (a very light face darker instead), darker
// while down.
colorref faceColour(colorref base, bool hovered, bool down);

// The top face of a key whose face colour (faceColour) is colour: a fill (top == bottom, not a
// gradient) or a vertical gradient from top to bottom.
struct faceFill {
    colorref top = 0;
    colorref bottom = 0;
    bool gradient = false;
};
// Flat ("2D"): filled, a little darker still while down. Raised ("3D", not a header button): a
// gradient that darkens while down. Normal, and header buttons in the raised relief: a gradient
// on gradient themes and in the raised relief, else filled.
faceFill topFace(colorref colour, keyRelief relief, bool gradTheme, bool header, bool down);

}  // namespace kalvora
