// The random generator of the generated backgrounds: a 32-bit linear congruential generator with
// a fixed seed per picture, so that the same picture at the same size and dpi always comes out
// the same. Which values are drawn, and in what order, is each picture's business.
#pragma once

#include <cstdint>

namespace kalvora {

struct lcg {
    std::uint32_t state = 0;

    // The next value in [0, 1), made from the top 24 bits of the new state; unsigned arithmetic
    // wraps modulo 2^32 as the generator wants.
    double f() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    }
};

}  // namespace kalvora
