// The rectangles of an update region gathered into groups that are each worth one back buffer:
// rectangles far apart (the display and a key) are painted apart, so that neither buffer covers
// what lies between them; rectangles that nearly fill their common bounds go together. Pure
// rectangle arithmetic; the paint message (win/surface_gdi.cpp) makes the buffers.
#pragma once

#include <cstddef>
#include <vector>

#include "core/rect.h"

namespace kalvora {

// Two groups share a buffer when their common bounds waste no more area than they hold and no
// more than bufferSlack pixels: a buffer, its background and its copy cost more than that much
// area. Each group keeps its rectangles in the order given, the first group's first; a region of
// more than maxBufferGroups pieces is painted through one buffer for its bounds.
constexpr long long bufferSlack = 16384;
constexpr std::size_t maxBufferGroups = 64;

std::vector<std::vector<rect>> bufferGroups(const std::vector<rect>& areas);

}  // namespace kalvora
