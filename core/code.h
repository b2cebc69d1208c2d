// The program's enumerated codes (the kind of a key, a theme's pattern, the display face, the
// key style and relief) are enum classes over the integers the settings file, the command-line
// tool and the tables use. These helpers turn a code into its integer and step through a table
// of names; nothing here knows any particular code.
#pragma once

#include <array>
#include <cstddef>

namespace kalvora {

// The integer of a code: what the settings file and kalvora-cli write, and for the codes that
// have names, the index into their table.
template <class Code>
constexpr int code(Code c) {
    return static_cast<int>(c);
}

// Whether the code has a name in its table.
template <class Code, std::size_t N>
constexpr bool inTable(Code c, const std::array<const char*, N>&) {
    return code(c) >= 0 && code(c) < static_cast<int>(N);
}

// The code after c in its table; after the last, the first.
template <class Code, std::size_t N>
constexpr Code nextCode(Code c, const std::array<const char*, N>&) {
    return static_cast<Code>((code(c) + 1) % static_cast<int>(N));
}

}  // namespace kalvora
