// The focus ring that marks the key with the keyboard focus: two bands just inside the key's
// face, following its corners, each at least 2 device-independent pixels wide at every dpi.
// The inner band is black or white, whichever stands out more from the face; the outer band is
// the other one, so that whatever lies around the key (the body, the panel, a picture, the
// key's own shadow) one of the two stands out from it by at least 4.5:1, as Windows' two-tone
// focus rectangles do. In high contrast the bands take the system's colours: window text
// outside, the key's label colour inside. Contrast is measured as WCAG measures it
// (contrast_ratio.h).
#pragma once

#include "core/color.h"
#include "core/contrast_ratio.h"
#include "core/rect.h"
#include "paint/surface.h"

namespace kalvora {

// The width of each band in device pixels: 2 device-independent pixels rounded up, so never
// less than 2 at any dpi.
int ringBand(double dpi);

struct ringTones {
    colorref outer = 0;  // along the face's edge
    colorref inner = 0;  // inside it, next to the face
};
// The tones for a face painted from top to bottom in those colours (the same colour twice for
// a flat face): the inner band the one of black and white that stands out more from the face
// at its least, the outer band the other.
ringTones ringTonesFor(colorref faceTop, colorref faceBottom);

// The two bands inside the face (left, top, right, bottom), whose corners are rounded with the
// ellipse width corner as fillRound rounds them.
void drawFocusRing(surface& dc, const rect& face, int corner, int band, const ringTones& tones);

}  // namespace kalvora
