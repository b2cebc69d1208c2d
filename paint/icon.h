// The painted substitute for the program's icon, used only when the icon resource cannot be
// loaded: a small front view of a calculator (a dark rounded body, a pale display strip and a
// three-by-three block of keys with one orange key), and the mask that makes everything outside
// the body transparent. Both are drawn here with the surface's rectangles for a z × z picture;
// turning them into an icon is the Windows side's.
#pragma once

#include "paint/surface.h"

namespace kalvora {

// The picture's unit: z / 16, rounded down, but at least 1.
int iconUnit(int z);

// The colour picture: black outside, the body, the display strip and the nine keys.
void drawIconColor(surface& dc, int z);

// The mask: white (transparent) everywhere but the body, which is black (opaque).
void drawIconMask(surface& dc, int z);

}  // namespace kalvora
