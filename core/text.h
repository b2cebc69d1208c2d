// Small text helpers that more than one reader of outside text needs. Pure functions.
#pragma once

#include <string_view>

namespace kalvora {

// s without white space (space, tab, line feed, vertical tab, form feed, carriage return) at
// either end.
inline std::string_view trimSpace(std::string_view s) {
    constexpr std::string_view space = " \t\n\v\f\r";
    std::size_t b = s.find_first_not_of(space);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(space) - b + 1);
}

}  // namespace kalvora
