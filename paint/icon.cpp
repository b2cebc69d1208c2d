#include "paint/icon.h"

#include <algorithm>

namespace kalvora {

int iconUnit(int z) {
    return std::max(1, z / 16);
}

void drawIconColor(surface& dc, int z) {
    const int u = iconUnit(z);
    dc.fillRect(0, 0, z, z, rgbHex(0x000000));
    dc.fillRound(2 * u, 0, z - 2 * u, z, 4 * u, rgbHex(0x4B4844), rgbHex(0x2B2B2D));
    dc.fillRect(4 * u, 2 * u, z - 4 * u, 6 * u, rgbHex(0xC9D0C3));
    // Keys of 2u with gaps of u; they keep to the left when z is not a multiple of 16.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            dc.fillRect(4 * u + 3 * u * j, 8 * u + 3 * u * i, 6 * u + 3 * u * j, 10 * u + 3 * u * i,
                        i == 2 && j == 0 ? rgbHex(0xE8701C) : rgbHex(0xA49C91));
}

void drawIconMask(surface& dc, int z) {
    const int u = iconUnit(z);
    dc.fillRect(0, 0, z, z, rgbHex(0xFFFFFF));
    dc.fillRound(2 * u, 0, z - 2 * u, z, 4 * u, rgbHex(0x000000), rgbHex(0x000000));
}

}  // namespace kalvora
