// The rectangle in device pixels that layout and painting pass around. Plain data only.
#pragma once

#include <cstdint>

namespace kalvora {

// Left, top, right, bottom; right and bottom are exclusive.
struct rect {
    std::int32_t L = 0;
    std::int32_t T = 0;
    std::int32_t R = 0;
    std::int32_t B = 0;
};

}  // namespace kalvora
