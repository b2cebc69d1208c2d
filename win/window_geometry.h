// Size and place of the main window: the outer size that gives a client area of the wanted
// size with the window's fixed style at a dpi, the point the window opens around, the work area
// of a monitor and where a live window lies, and fitting a live window to a client size. Where
// the window goes is decided in ui/window_fit.h.
#pragma once

#include <windows.h>

#include "core/rect.h"
#include "ui/platform.h"

namespace kalvora {

// Caption, system menu and minimise box: no sizing border and no maximise box, so the window
// keeps the size the theme asks for.
constexpr unsigned long kWindowStyle = 0x00CA0000;

struct windowSize {
    int W = 0;
    int H = 0;
};

struct windowOrigin {
    int X = 0;
    int Y = 0;
};

// The outer size (frame and caption included) of a window of kWindowStyle, without menu and
// extended style, whose client area is clientW x clientH: with the frame of the dpi where the
// system scales frames per window (AdjustWindowRectExForDpi), else with the system's frame. A
// dpi of 0 takes the system's frame.
windowSize outerSize(int clientW, int clientH, unsigned dpi = 0);

// The point the window opens around: the centre of the primary screen.
POINT openingPoint();

// The work area (the screen less the task bar and docked bars) of the monitor that holds the
// screen point, or of the nearest one; the primary screen's rectangle should the system not
// tell.
rect workAreaAt(POINT at);

// Where the window lies: its outer rectangle, the frame around its client area as drawn, and
// the work area of the monitor that holds most of it. All zero for a window that is not on the
// desktop (a message-only window).
windowPlace placeOf(HWND hwnd);

// Sizes the window so that its client area is clientW x clientH, with the frame of the window's
// own dpi, keeping its z-order, and moves its outer top-left corner to *at unless at is null.
// Should the client area still come out otherwise (the frame drawn differs from the one asked
// about), the outer size is corrected by the difference once.
void fitClient(HWND hwnd, const windowOrigin* at, int clientW, int clientH);

}  // namespace kalvora
