// The keyboard map of the window: which command a virtual key or a typed character stands for,
// given the state of Ctrl and Shift. Pure tables; carrying the command out is activate's.
#pragma once

#include <string>

namespace kalvora {

// What a key press asks for. copy is Ctrl+C, which bypasses activate; focusStep moves the
// keyboard focus to the next (1, Tab) or previous (-1, Shift+Tab) button; pressFocused presses
// the focused button (Space). Otherwise command is the identifier for activate, and an empty
// command means the key is not the window's.
struct keyAction {
    std::string command;
    bool copy = false;
    int focusStep = 0;
    bool pressFocused = false;
    bool handled() const { return copy || focusStep != 0 || pressFocused || !command.empty(); }
};

// A key-down message: with Ctrl down only the Ctrl table applies (C, L, P, Q, R), otherwise only
// the plain one (Backspace, Enter, Esc, Delete, F1–F9; Shift+F4 is "depth", Shift+F7 "rounding";
// Tab and Shift+Tab move the focus, Space presses the focused button).
keyAction keyCommand(unsigned virtualKey, bool ctrl, bool shift);

// A character message (one UTF-16 unit): the command identifier, or empty when the character is
// ignored (control characters, anything typed with Ctrl or AltGr down, characters outside the
// map). For the currency letters and V (KDV), Shift, not the letter's case, picks the direction.
std::string charCommand(unsigned utf16Unit, bool ctrl, bool shift);

}  // namespace kalvora
