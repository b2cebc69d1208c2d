// Size and place of the main window: the outer size that gives a client area of the wanted
// size with the window's fixed style, and the centred top-left corner on the screen. It creates
// and moves no window itself.
#pragma once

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
// extended style, whose client area is clientW x clientH.
windowSize outerSize(int clientW, int clientH);

// The top-left corner that centres a w x h window on a screenW x screenH screen. Integer halves
// round toward zero; a window taller than the screen starts at the top (y = 0) so its caption
// stays reachable, while a wider one keeps its negative x.
windowOrigin centredOrigin(int screenW, int screenH, int w, int h);

}  // namespace kalvora
