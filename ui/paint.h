// Painting the window from the application's state onto a surface: the whole client area, every
// time, so that the Windows side can compose it off-screen and copy it in one block. It reads the
// state and changes nothing but painting's own caches.
#pragma once

#include "app.h"
#include "surface.h"

namespace kalvora {

// The whole client area (width × height device pixels) for the current state. For now the theme's
// Body colour over the client area; the panel, display and keys join with the painting of the
// frame.
void paint(app& a, surface& out, int width, int height);

}  // namespace kalvora
