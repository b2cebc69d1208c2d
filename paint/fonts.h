// The fonts painting draws with: made on first use at the window's dpi and kept in the
// application's cache, one per face, size and weight, until the window's dpi changes: the shell
// then frees them all (app::onDpiChanged), and the next frame makes them at the new size.
#pragma once

#include <string>

#include "app.h"
#include "surface.h"

namespace kalvora {

// The cache key: face, size and weight joined by "|", e.g. "Segoe UI|15|800".
std::string fontKey(const std::string& face, int size, int weight);

// The font of the face at size (em height in 96-dpi pixels) and weight (100-900), from the cache
// or made on the canvas with an em height of s(size) pixels. A font that could not be made is
// cached as 0 like any other, so a missing face costs one attempt, not one per frame.
handle font(app& a, surface& dc, const std::string& face, int size, int weight);

}  // namespace kalvora
