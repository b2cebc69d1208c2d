// The keyboard map of the window: which command a virtual key or a typed character stands for,
// given the state of Ctrl and Shift. Both read the bindings of the command table
// (command_table.h); carrying the command out is the shell's.
#pragma once

#include <optional>

#include "core/command_table.h"

namespace kalvora {

// A key-down message: the command of the key binding that matches, or nullopt when the key is
// not the window's. Ctrl must be down exactly for the bindings with Ctrl; Shift matters only
// where a binding asks for it to be up or down.
std::optional<command> keyCommand(unsigned virtualKey, bool ctrl, bool shift);

// A character message (one UTF-16 unit): the command of the character binding that matches, or
// nullopt when the character is ignored (control characters, anything typed with Ctrl or AltGr
// down, characters outside the map). Shift matters only where a binding asks for it (the
// currency letters: Shift, not the letter's case, picks the direction).
std::optional<command> charCommand(unsigned utf16Unit, bool ctrl, bool shift);

}  // namespace kalvora
