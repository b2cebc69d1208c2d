// The drawing interface that painting works against: what it asks of a canvas, in device pixels
// of the client area. An implementation draws (GDI in the program, a recording fake in the
// tests); this header decides nothing about what is drawn. It grows with painting.
#pragma once

#include <cstdint>

namespace kalvora {

class surface {
  public:
    virtual ~surface() = default;

    // Fills the rectangle from (left, top) up to, not including, (right, bottom) with one colour
    // in the COLORREF layout (red in the low byte, then green, then blue).
    virtual void fillRect(int left, int top, int right, int bottom, std::uint32_t color) = 0;
};

}  // namespace kalvora
