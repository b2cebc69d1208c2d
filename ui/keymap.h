// The keyboard map of the window: which command a virtual key or a typed character stands for,
// given the state of Ctrl and Shift. Pure tables; carrying the command out is activate's.
#pragma once

#include <string>

namespace kalvora {

// What a key press asks for. copy is Ctrl+C, which bypasses activate; otherwise command is the
// identifier for activate, and an empty command means the key is not the window's.
struct keyAction {
    std::string command;
    bool copy = false;
    bool handled() const { return copy || !command.empty(); }
};

// A key-down message: with Ctrl down only the Ctrl table applies (C, L, P, Q, R), otherwise only
// the plain one (Backspace, Enter, Esc, Delete, F1–F5, F9; Shift+F4 is "depth").
keyAction keyCommand(unsigned virtualKey, bool ctrl, bool shift);

// A character message (one UTF-16 unit): the command identifier, or empty when the character is
// ignored (control characters, anything typed with Ctrl or AltGr down, characters outside the
// map). For the currency letters Shift, not the letter's case, picks the direction.
std::string charCommand(unsigned utf16Unit, bool ctrl, bool shift);

}  // namespace kalvora
