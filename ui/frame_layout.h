// Where the frame's parts stand, in device pixels for a dpi: the top panel, the title and its
// subtitle, the display's bezel and face, the indicator line, the tape line, the number, the
// status line and the rate line. Painting draws
// into these boxes and the accessibility model reports them, so both agree to the pixel. Pure
// geometry: what is drawn there, and how, is painting's business.
#pragma once

#include "core/rect.h"

namespace kalvora {

// The top panel behind the title, the display and the header buttons: 8 units in from the
// window's top, left and right edges (width is the client width in pixels), down to 212.
rect panelBox(double dpi, int width);
// "KALVORA" and the subtitle under it, left-aligned, (22, 18) - (186, 38) and (22, 38) - (186,
// 54) in 96-dpi units.
rect titleBox(double dpi);
rect subtitleBox(double dpi);
// The display's frame, (18, 66) - (482, 200) in 96-dpi units.
rect displayBezel(double dpi);
// The display's face: the bezel inset by 8 units on every side, each edge scaled on its own.
rect displayFace(double dpi);
// The indicators "M", "GT" and "E", left-aligned at the top of the face.
rect indicatorBox(double dpi);
// The tape line; it starts right of the indicators, which are indicatorWidth pixels wide (0
// when none is shown).
rect tapeBox(double dpi, int indicatorWidth);
// The number, right-aligned in the middle of the face.
rect numberBox(double dpi);
// The status line (Info) at the bottom of the face.
rect statusBox(double dpi);
// The rate line just below the top panel.
rect rateBox(double dpi);

}  // namespace kalvora
