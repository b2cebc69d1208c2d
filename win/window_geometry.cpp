#include "window_geometry.h"

#include <windows.h>

namespace kalvora {

windowSize outerSize(int clientW, int clientH) {
    RECT r{0, 0, clientW, clientH};
    AdjustWindowRectEx(&r, kWindowStyle, FALSE, 0);
    return {r.right - r.left, r.bottom - r.top};
}

windowOrigin centredOrigin(int screenW, int screenH, int w, int h) {
    windowOrigin o{(screenW - w) / 2, (screenH - h) / 2};
    if (o.Y < 0) o.Y = 0;
    return o;
}

}  // namespace kalvora
