// The first frame of the window, painted before the window is shown (on any thread: into a
// bitmap of the screen's kind), and what it showed. The first paint message copies it when the
// window still shows the same (its size and frameView), so that the window appears with its final
// picture; used once, then freed (surface_gdi.cpp).
#pragma once

#include <windows.h>

#include "paint/areas.h"
#include "paint/paint_cache.h"
#include "ui/app.h"

namespace kalvora {

struct readyFrame {
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
    frameView view;
};

// Paints the whole frame of a client area of width × height into ready's bitmap.
void paintReady(const app& a, paintCache& cache, readyFrame& ready, int width, int height);

}  // namespace kalvora
