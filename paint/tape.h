// Fitting the tape line into its box: the rule of the frame (while the text is wider than the
// box and longer than one character, its first two characters become one "…", so each pass drops
// one more character of the full tape) carried out without measuring every intermediate text.
// Only the right end of a long tape is measured, so the cost follows what is shown, not the
// length of the chain. Where the tape is drawn is the frame's (paint.cpp).
#pragma once

#include <string>
#include <string_view>

#include "paint/surface.h"

namespace kalvora {

// The text the step-by-step rule leaves: the tape itself when it fits in width pixels or has at
// most one character (code point), otherwise "…" followed by the longest right end of the tape
// that fits beside it, or "…" alone when none does. Exact for any measure under which inserting
// characters into a text never makes it narrower, as GDI's (a sum of the characters' advances).
std::string fitTape(surface& dc, std::string_view text, handle font, int width);

}  // namespace kalvora
