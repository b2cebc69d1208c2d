// Where the pointer and the keyboard focus are over the buttons: the button under the pointer,
// the one held down with the left button, the one flashed by a keyboard command, the tooltip's,
// and the keyboard focus with its cues. Indexes into the key table, -1 for none. The application
// record holds it as `pointer`; its handlers (input.cpp) take the steps below and ask the system
// for capture, timers and repaints around them; what is decided here needs nothing of it.
#pragma once

#include <cstddef>
#include <utility>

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

    // The pointer moved over button i (-1: none); false when it was over it already.
    bool moveOver(int i) {
        if (i == hover) return false;
        hover = i;
        return true;
    }
    // The pointer left the window: over no button, and the leave notification is spent.
    void left() {
        tracking = false;
        hover = -1;
    }
    // The left button went down on button i (-1: none): it is held, and it takes the focus, so
    // the next Tab goes on from it.
    void pressOn(int i) {
        pressed = i;
        if (i >= 0) focus = i;
    }
    // The left button went up: the button that was held, if any; none is held after.
    int release() {
        const int was = pressed;
        pressed = -1;
        return was;
    }
    // The tooltip's wait is over: the hovered button's tooltip shows, unless the left button is
    // held (then none shows until the pointer enters another button).
    void tipDue() {
        if (hover >= 0 && pressed < 0) tip = hover;
    }
    // No tooltip; true when one was shown.
    bool hideTip() { return std::exchange(tip, -1) >= 0; }
    // The flash of a keyboard command is over; true when a button was flashed.
    bool endFlash() { return std::exchange(flash, -1) >= 0; }
    // The keyboard cues shown or hidden, and the window's keyboard focus got or lost; false when
    // it was so already.
    bool showCues(bool shown) { return std::exchange(focusCues, shown) != shown; }
    bool focusWindow(bool focused) { return std::exchange(windowFocused, focused) != focused; }
};

}  // namespace kalvora
