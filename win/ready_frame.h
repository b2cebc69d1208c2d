// The first frame of the window, painted before the window is shown (on any thread: into a
// bitmap of the screen's kind), and what it showed. The first paint message copies it when the
// window still shows the same (its size and view), so that the window appears with its final
// picture; used once, then freed (surface_gdi.cpp).
#pragma once

#include <windows.h>

#include "paint/areas.h"
#include "paint/paint_cache.h"
#include "ui/window_view.h"

namespace kalvora {

struct readyFrame {
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
    windowView view;
};

// Paints the whole frame of the view, at its client size, into ready's bitmap, and keeps the view.
void paintReady(const windowView& v, paintCache& cache, readyFrame& ready);

}  // namespace kalvora
