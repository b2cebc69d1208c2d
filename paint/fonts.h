// The fonts painting draws with: made on first use at the cache's dpi and kept in the paint
// cache, one per face, size and weight, until a frame at another dpi frees them all (useDpi) and
// makes them afresh at the new size.
#pragma once

#include <string>

#include "paint/paint_cache.h"
#include "paint/surface.h"

namespace kalvora {

// The cache key: face, size and weight joined by "|", e.g. "Segoe UI|15|800".
std::string fontKey(const std::string& face, int size, int weight);

// The font of the face at size (em height in 96-dpi pixels) and weight (100-900), from the cache
// or made on the canvas with an em height of s(size) pixels at the cache's dpi. A font that could
// not be made is cached as 0 like any other, so a missing face costs one attempt, not one per
// frame.
handle font(paintCache& cache, surface& dc, const std::string& face, int size, int weight);

}  // namespace kalvora
