// The keyboard focus over the buttons: the reading order that Tab and Shift+Tab follow (the
// rows from top to bottom, each from left to right, a key taller than one row standing in its
// top row), the step to the next or previous button in it, wrapping around, and the button that
// shows the focus ring. Where the focus is and whether the ring shows are the application
// record's pointer and focus state (pointer_focus.h); these are pure functions over them.
#pragma once

#include <vector>

#include "core/keys.h"

namespace kalvora {

struct app;

// The indexes of btnList in reading order: by the top of the face, then by its left edge, both
// in 96-dpi units, so the order is the same at every dpi.
std::vector<int> readingOrder(const std::vector<button>& btnList);

// The button after (step 1) or before (step -1) button from in reading order, wrapping around
// at either end; from -1 (no button) gives the first or the last. -1 for an empty table.
int stepFocus(const std::vector<button>& btnList, int from, int step);

// The button drawn with the focus ring: the focused button while the keyboard cues show and the
// window has the keyboard focus; -1 otherwise.
int ringButton(const app& a);

}  // namespace kalvora
