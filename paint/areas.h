// The parts of the frame a repaint can be limited to: where each element of the window paints
// (the panel, the display with its indicator, tape, number and status rows, the rate line, each
// key with its shadow or plinth and its focus ring, the tooltip), what the frame shows of the state
// element by element, and from two such views the areas that must be painted again (a tooltip's
// box measured as painting lays it out). A change of theme, display font, key style or relief,
// dpi, client size or high contrast concerns the whole window. The frame (paint.h) skips the
// elements outside the areas it is given; the shell asks for them to be repainted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/rect.h"
#include "paint/paint_cache.h"
#include "paint/surface.h"
#include "ui/app.h"

namespace kalvora {

// Where the elements paint, in device pixels, each with a margin for what a border, a shadow or
// the glyphs of a text may reach beyond its box.
rect panelArea(const app& a, int width);
rect titleArea(const app& a);            // title and subtitle
rect displayArea(const app& a);          // bezel and face, with every row inside
rect indicatorArea(const app& a);        // the indicator row
rect tapeArea(const app& a);             // the tape row, whatever the indicators leave of it
rect numberArea(const app& a);           // the number: the face inside its rim, rows included
rect statusArea(const app& a);           // the status row
rect rateArea(const app& a, int width);  // the rate line and the pill behind it
rect keyArea(const app& a, int i);       // button i, pressed or not, with shadow or plinth
// Button tip's tooltip, its box as laid out on dc (its lines measured there) and its shadow; empty
// when the button shows none.
rect tipArea(const app& a, paintCache& cache, surface& dc, int tip, int width, int height);

bool meets(const rect& r, const rect& s);
bool meetsAny(const rect& r, const std::vector<rect>& areas);

// What the frame shows, as far as a repaint needs to tell one frame from another.
struct frameView {
    // Any change of these concerns the whole window.
    int theme = -1, width = 0, height = 0;
    // None of the codes at first, so that the first view differs from any real one.
    displayFace font_ = static_cast<displayFace>(-1);
    keyStyle btnStyle = static_cast<keyStyle>(-1);
    keyRelief depth = static_cast<keyRelief>(-1);
    double dpi = 0;
    std::string handFace;
    // High contrast, and the system's colours painted while it is on.
    bool contrast = false;
    std::vector<colorref> contrastColors;
    // The display's rows and the rate line.
    std::string indicators, tape, number, status, rate;
    // Each key as drawn: 0 up, 1 under the pointer, 2 down; the button whose tip is shown; the
    // button with the focus ring.
    std::vector<int> keys;
    int tip = -1;
    int ring = -1;
};
frameView viewOf(const app& a);

// The areas to paint again when the frame showed was and must now show now: the whole client
// area for a change of the first group, else the rows, lines, keys (the ring's old and new key
// among them) and tooltips that changed (a tooltip's box measured on dc, its fonts kept in
// cache).
std::vector<rect> changedAreas(const app& a, const frameView& was, const frameView& now,
                               paintCache& cache, surface& dc);

// A function for the shell's repaint requests: each call answers the areas changed since the
// previous call (the whole client area the first time). It measures tooltips on the surface
// given, with fonts of its own that it frees there when it goes, so the surface must outlive it.
std::function<std::vector<rect>(const app&)> frameChanges(surface& measure);

}  // namespace kalvora
