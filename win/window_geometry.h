// Size and place of the main window: the outer size that gives a client area of the wanted
// size with the window's fixed style at a dpi, the centred top-left corner on the screen, and
// fitting a live window to a client size.
#pragma once

#include <windows.h>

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

// The top-left corner that centres a w x h window on a screenW x screenH screen. Integer halves
// round toward zero; a window taller than the screen starts at the top (y = 0) so its caption
// stays reachable, while a wider one keeps its negative x.
windowOrigin centredOrigin(int screenW, int screenH, int w, int h);

// Sizes the window so that its client area is clientW x clientH, with the frame of the window's
// own dpi, keeping its z-order, and moves its outer top-left corner to *at unless at is null.
// Should the client area still come out otherwise (the frame drawn differs from the one asked
// about), the outer size is corrected by the difference once.
void fitClient(HWND hwnd, const windowOrigin* at, int clientW, int clientH);

}  // namespace kalvora
