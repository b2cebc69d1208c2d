// How the window fits the screen: the layout dpi at which the window, frame included, fits the
// work area of its monitor (the monitor's own dpi whenever the window fits at it), the place it
// opens at, and how far it moves up when a change leaves its bottom below the work area. Pure
// decisions in screen pixels; what the work area and the frame are is the platform's to say.
#pragma once

#include <optional>

#include "core/rect.h"

namespace kalvora {

// The largest dpi, screenDpi itself or else a whole number below it down to 96, at which a
// client area of widthUnits × heightUnits (96-dpi units, each side scaled as s scales it) with a
// frame of frameW × frameH pixels fits within the work area. 96 when nothing fits: the window is
// never laid out smaller. screenDpi when the work area is empty (not known).
double fittingDpi(double screenDpi, int widthUnits, int heightUnits, int frameW, int frameH,
                  const rect& work);

struct screenPoint {
    int X = 0;
    int Y = 0;
};

// The outer top-left corner that centres a w × h window in the work area, halves rounded toward
// zero; its top never above the work area's top, so the caption stays reachable (a window wider
// than the work area keeps its left edge beyond the work area's).
screenPoint centredIn(const rect& work, int w, int h);

// The top of a window h pixels high whose top is at top, after a change: moved up just enough
// that its bottom lies within the work area, but never above the work area's top. A window whose
// bottom is inside stays where it is.
int keptTop(const rect& work, int top, int h);

// A box (a message box) whose outer rectangle is `box`, moved the least that puts it wholly
// within the work area; nullopt when it cannot lie wholly within it (it is wider or taller).
std::optional<rect> withinWork(const rect& box, const rect& work);

}  // namespace kalvora
