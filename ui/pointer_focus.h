// Where the pointer and the keyboard focus are over the buttons: the button under the pointer,
// the one held down with the left button, the one flashed by a keyboard command, the tooltip's,
// and the keyboard focus with its cues. Indexes into the key table, -1 for none. The handlers
// that move them (input.cpp) also ask the system for capture, timers and repaints; what is
// decided here needs nothing of the system.
#pragma once

#include <cstddef>

namespace kalvora {

struct pointerFocus {
    int hover = -1;         // button under the pointer
    int pressed = -1;       // button held down with the left mouse button
    int flash = -1;         // button shown pressed for a moment after a keyboard command
    bool tracking = false;  // a mouse-leave notification is requested and not yet delivered
    int tip = -1;           // button whose tooltip is shown
    // The keyboard focus: the button that Tab moves on from and Space presses ("=" from start-up
    // on), whether the keyboard cues show it (from a Tab until a mouse click, as Windows has
    // them), and whether the window has the keyboard focus. The ring shows when all three do.
    int focus = -1;
    bool focusCues = false;
    bool windowFocused = false;

    // Button i drawn down: held under the pointer, or flashed by a key.
    bool down(int i) const { return (i == pressed && i == hover) || i == flash; }
    // The focused button of a table of `keys` buttons while the cues show it, else -1 (what a
    // reader's focus follows).
    int cuedFocus(std::size_t keys) const {
        return focusCues && focus >= 0 && static_cast<std::size_t>(focus) < keys ? focus : -1;
    }
    // The button with the focus ring: the cued focus while the window has the keyboard focus.
    int ring(std::size_t keys) const { return windowFocused ? cuedFocus(keys) : -1; }
    // A menu closed, or the layout's pixels changed: the pointer is over no button until it
    // moves again, and none is held.
    void forgetPointer() {
        hover = -1;
        pressed = -1;
    }
};

}  // namespace kalvora
