// Painting the window from its view (window_view.h) onto a surface, top to bottom (background,
// top panel with title, display with indicators, tape, number and status line, rate line, the 42
// buttons in their style, relief and state with the focus ring, the tooltip): the whole client
// area, or only the elements that meet the areas a repaint is limited to, so that the Windows side
// can compose it off-screen and copy it in one block. It reads the view alone; the fonts and the
// background picture it makes are kept in the caller's paint cache.
#pragma once

#include <vector>
#include "paint/paint_cache.h"
#include "ui/window_view.h"

#include "core/color.h"
#include "core/rect.h"
#include "paint/surface.h"

namespace kalvora {

// The whole frame of the view on a canvas of width × height device pixels.
void paint(const windowView& v, paintCache& cache, surface& dc, int width, int height);
// The frame where it meets the areas (client pixels): the background, then only the elements
// that meet one of them (areas.h), each drawn whole. Within the areas this paints what the whole
// frame would; outside them the canvas may be left partly painted.
void paint(const windowView& v, paintCache& cache, surface& dc, int width, int height,
           const std::vector<rect>& areas);

// Has the cache's picture maker ahead (when it has one) make the background picture of the theme
// that F2 goes to next, at the size its window will have at the view's dpi; called by every
// frame, so after each switch and at start-up. Nothing for a theme without a picture.
void prepareNext(const windowView& v, paintCache& cache);

// Face and label colour of a button kind in the view's look; a code outside the kinds is
// painted as an operator.
struct keyColor {
    colorref face = 0;
    colorref label = 0;
};
keyColor keyColors(const windowView& v, keyKind kind);

// Key i of the view: its face in the view's key style, relief and state, the focus ring when
// it shows on this button (focus_ring.h), then its label (or the gear) and its corner mark.
void drawButton(const windowView& v, paintCache& cache, surface& dc, int i);

// The tooltip of button tip, below the button or, near the bottom, above it, kept inside the
// client area; nothing when tip is no button or the button has no tooltip.
void drawTip(const windowView& v, paintCache& cache, surface& dc, int width, int height);

// The gear symbol of the settings button, centred in the rectangle: eight teeth and a hole.
// With a clearance, the gear keeps that many pixels inside the rectangle on every side (within
// the focus ring), smaller but of the same shape where its usual size would reach further.
void drawGear(const windowView& v, surface& dc, int left, int top, int right, int bottom,
              colorref gear, colorref hole, int clearance = 0);

}  // namespace kalvora
