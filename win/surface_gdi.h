// The drawing surface on GDI, and the paint handler that composes each frame off-screen: a
// fresh memory bitmap per paint, the whole client area drawn into it, one block copy to the
// window. So no frame shows half drawn, and nothing flickers. What is drawn is painting's.
#pragma once

#include <windows.h>

#include "surface.h"

namespace kalvora {

struct app;

// Draws on a device context it does not own; every GDI object it makes, it deletes again.
class gdiSurface : public surface {
  public:
    explicit gdiSurface(HDC dc) : dc(dc) {}
    void fillRect(int left, int top, int right, int bottom, std::uint32_t color) override;

  private:
    HDC dc;
};

// The paint message: the whole client area of the window, double-buffered.
void onPaint(HWND hwnd, app& a);

}  // namespace kalvora
