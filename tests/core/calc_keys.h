// Test helpers for the calculator: key sequences written as space-separated identifiers.
#pragma once

#include <string>
#include <string_view>

#include "core/calc.h"

namespace kalvora::calctest {

// Presses each space-separated identifier of keys in turn.
inline void pressAll(Calc& calc, std::string_view keys) {
    while (!keys.empty()) {
        std::size_t space = keys.find(' ');
        std::string_view key = keys.substr(0, space);
        if (!key.empty()) calc.Press(key);
        if (space == std::string_view::npos) break;
        keys.remove_prefix(space + 1);
    }
}

inline Calc pressAll(std::string_view keys) {
    Calc calc;
    pressAll(calc, keys);
    return calc;
}

// n copies of a key, each followed by a space.
inline std::string repeat(std::string_view key, int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) {
        keys += key;
        keys += ' ';
    }
    return keys;
}

inline Rat R(const char* text) {
    return *ParseRat(text);
}

}  // namespace kalvora::calctest
