// A whole frame of the window, painted before it is needed (on any thread: into a bitmap of the
// screen's kind), and what it showed: the first frame, painted before the window is shown, and
// the frame at a new size, painted while the window is resized. The next paint message copies it
// when the window still has its size, and paints over it what changed since (its view), so
// that the window shows its final picture at once; used once, then freed (surface_gdi.cpp).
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
    // Copied at the first activation once the window is shown (the start-up's), rather than at
    // its next paint message.
    bool early = false;
};

// Paints the whole frame of the view, at its client size, into ready's bitmap, and keeps the view.
void paintReady(const windowView& v, paintCache& cache, readyFrame& ready);

// Copies ready's frame to screen when it has the size w × h and paints over it what changed from
// its view to now (nothing, or a line or two, as after a theme switch); frees it either way.
// False when nothing was copied (another size, or what changed is the whole frame): the caller
// paints the frame itself.
bool copyReady(HDC screen, const windowView& now, paintCache& cache, readyFrame& ready, int w,
               int h);

}  // namespace kalvora
