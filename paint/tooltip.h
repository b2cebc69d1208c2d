// The tooltip's layout: its text in lines, broken at spaces where the box (the text and 8 units
// of padding on each side) would not fit between s(4) and the width less s(4), and the box placed
// below its button, or above it near the bottom of the client area, wholly inside the client
// area. Painting draws the tooltip from it and the repaint areas cover it; it draws nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rect.h"
#include "paint/paint_cache.h"
#include "paint/surface.h"
#include "ui/window_view.h"

namespace kalvora {

// A tooltip as laid out: its lines (none when the button has no tooltip) and its box without the
// shadow. Line i is drawn in the row from box.T + i * pitch, s(24) high, vertically centred.
struct tipLayout {
    std::vector<std::string> lines;
    rect box;
    int pitch = 0;
};

// The tooltip's font, "Segoe UI" 11/400.
handle tipFont(paintCache& cache, surface& dc);

// The text in lines no wider than maxWidth, broken at spaces (each break drops its spaces); a
// word wider than maxWidth stands on a line of its own. The whole text as one line when it fits.
std::vector<std::string> wrapText(std::string_view text, int maxWidth,
                                  const std::function<int(std::string_view)>& width);

// Button tip's tooltip in a client area of width × height, measured on dc; no lines when tip is
// no button or the button has no tooltip.
tipLayout layTip(const windowView& v, paintCache& cache, surface& dc, int tip, int width,
                 int height);

}  // namespace kalvora
