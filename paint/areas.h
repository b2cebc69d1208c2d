// The parts of the frame a repaint can be limited to: where each element of the window paints
// (the panel, the display with its indicator, tape, number and status rows, the rate line, each
// key with its shadow or plinth and its focus ring, the tooltip), and from two views of the window
// (window_view.h) the areas that must be painted again (a tooltip's
// box measured as painting lays it out). A change of theme, display font, key style or relief,
// dpi, client size or high contrast concerns the whole window. The frame (paint.h) skips the
// elements outside the areas it is given; the shell asks for them to be repainted.
#pragma once

#include <string>
#include <vector>

#include "core/rect.h"
#include "paint/paint_cache.h"
#include "paint/surface.h"
#include "ui/window_view.h"

namespace kalvora {

// Where the elements paint, in device pixels, each with a margin for what a border, a shadow or
// the glyphs of a text may reach beyond its box.
rect panelArea(const windowView& v, int width);
rect titleArea(const windowView& v);      // title and subtitle
rect displayArea(const windowView& v);    // bezel and face, with every row inside
rect indicatorArea(const windowView& v);  // the indicator row
rect tapeArea(const windowView& v);       // the tape row, whatever the indicators leave of it
rect numberArea(const windowView& v);     // the number: the face inside its rim, rows included
rect statusArea(const windowView& v);     // the status row
rect rateArea(const windowView& v, int width);  // the rate line and the pill behind it
rect keyArea(const windowView& v, int i);       // button i, pressed or not, with shadow or plinth
// Button tip's tooltip, its box as laid out on dc (its lines measured there) and its shadow; empty
// when the button shows none.
rect tipArea(const windowView& v, paintCache& cache, surface& dc, int tip, int width, int height);

bool meets(const rect& r, const rect& s);
bool meetsAny(const rect& r, const std::vector<rect>& areas);

// The areas to paint again when the frame showed was and must now show now: the whole client
// area for a change of the look, dpi, size or key count, else the rows, lines, keys (the ring's
// old and new key among them) and tooltips that changed (a tooltip's box measured on dc, its fonts
// kept in cache). None for two views that paint the same frame.
std::vector<rect> changedAreas(const windowView& was, const windowView& now, paintCache& cache,
                               surface& dc);

// The last view a repaint was asked for, kept by the Windows side: each call to changes answers
// the areas that differ from it (the whole client area the first time) and keeps the new view.
// It measures tooltips on the surface given, with fonts of its own that it frees there when it
// goes, so the surface must outlive it.
class repaintWatch {
  public:
    explicit repaintWatch(surface& measure) : measure(measure) {}
    ~repaintWatch() { releaseCache(fonts, measure); }
    repaintWatch(const repaintWatch&) = delete;
    repaintWatch& operator=(const repaintWatch&) = delete;

    std::vector<rect> changes(windowView now);
    const windowView& shown() const { return last; }

  private:
    surface& measure;
    paintCache fonts;
    windowView last;
};

}  // namespace kalvora
