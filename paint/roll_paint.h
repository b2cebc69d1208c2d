// Painting the roll window as a roll of paper: the paper, then the rows of roll_view.h's layout
// that meet the client area (a day heading; an entry's time small at the left, a conversion's
// rate beside it, and its tape right-aligned on as many lines as it needs, its result
// right-aligned and bold below, a negative result in red; above them all, while the recording
// is off, the notice that nothing new is kept,
// as printing calculators print them), the selection, and "Rulo boş." on an empty roll. In the
// system's high-contrast mode every colour is one of the system's. Reads its inputs only; its
// fonts are kept in the caller's paint cache (its own, not the main window's), made afresh at a
// new dpi.
#pragma once

#include <vector>

#include "core/color.h"
#include "core/roll.h"
#include "paint/paint_cache.h"
#include "paint/surface.h"
#include "ui/platform.h"
#include "ui/roll_view.h"

namespace kalvora {

// The colours of the roll.
struct rollColors {
    colorref paper = 0;          // the background
    colorref ink = 0;            // tapes and results
    colorref faint = 0;          // times, headings and the rule between days
    colorref negative = 0;       // a result below zero
    colorref selection = 0;      // the selected entry's (or, after Ctrl+A, every entry's) band
    colorref selectionText = 0;  // every text on that band
};

// Paper and ink, or in high contrast the system's window, window text, highlight and highlight
// text colours (a negative result and the faint texts then in window text as well).
rollColors rollLook(const contrastMode& contrast);

// The lines each entry's tape takes in a client `width` pixels wide at dpi, as paintRoll lays
// them, for layoutRoll. The surface (a memory DC will do) and the cache must outlive the call
// that lays the roll out.
rollLineCount rollTapeLines(paintCache& cache, surface& dc, double dpi, int width);

// The whole client area of view.width × view.height pixels at view.dpi, in view.contrast.
void paintRoll(const std::vector<RollEntry>& entries, const rollLayout& layout,
               const rollView& view, paintCache& cache, surface& dc);

}  // namespace kalvora
