#include "paint/areas.h"

#include <algorithm>

#include "core/keys.h"
#include "core/themes.h"
#include "paint/tooltip.h"
#include "ui/frame_layout.h"

namespace kalvora {

namespace {

// Round rectangles paint their right and bottom edge inclusive, and text may overhang its box
// by a pixel or two.
rect grown(const rect& r, int by) {
    return {r.L - by, r.T - by, r.R + by, r.B + by};
}

}  // namespace

bool meets(const rect& r, const rect& s) {
    return r.L < s.R && s.L < r.R && r.T < s.B && s.T < r.B;
}

bool meetsAny(const rect& r, const std::vector<rect>& areas) {
    return std::any_of(areas.begin(), areas.end(), [&](const rect& s) { return meets(r, s); });
}

rect panelArea(const windowView& v, int width) {
    return grown(panelBox(v.dpi, width), 1);
}

rect titleArea(const windowView& v) {
    const rect title = titleBox(v.dpi), subtitle = subtitleBox(v.dpi);
    return grown({title.L, title.T, std::max(title.R, subtitle.R), subtitle.B}, v.s(2));
}

rect displayArea(const windowView& v) {
    return grown(displayBezel(v.dpi), 1);
}

rect indicatorArea(const windowView& v) {
    return grown(indicatorBox(v.dpi), v.s(2));
}

rect tapeArea(const windowView& v) {
    // From where the indicators start: the tape moves right of however many are shown.
    const rect tape = tapeBox(v.dpi, 0);
    return grown({indicatorBox(v.dpi).L, tape.T, tape.R, tape.B}, v.s(2));
}

rect numberArea(const windowView& v) {
    // A large handwriting face may reach past its box into the rows above and below it: the
    // face's width from the tape's top to the status line's bottom.
    const rect face = displayFace(v.dpi);
    return {face.L, tapeBox(v.dpi, 0).T, face.R, statusBox(v.dpi).B};
}

rect statusArea(const windowView& v) {
    return grown(statusBox(v.dpi), v.s(2));
}

rect rateArea(const windowView& v, int width) {
    // The pill follows the width of the whole text, which may exceed the line.
    const rect line = rateBox(v.dpi);
    return {0, line.T, width, line.B + 1};
}

rect keyArea(const windowView& v, int i) {
    const rect& r = v.keys[static_cast<std::size_t>(i)].key.rc;
    // The plinth reaches s(1) right and s(8) below the face, up or down; a normal shadow less.
    return {r.L - 1, r.T - 1, r.R + v.s(1) + 2, r.B + v.s(8) + 2};
}

rect tipArea(const windowView& v, paintCache& cache, surface& dc, int tip, int width, int height) {
    const tipLayout t = layTip(v, cache, dc, tip, width, height);
    if (t.lines.empty()) return {};
    // The round box paints its right and bottom edge; the shadow lies s(2) right and below.
    return {t.box.L - 1, t.box.T - 1, t.box.R + v.s(2) + 2, t.box.B + v.s(2) + 2};
}

namespace {

// Any change of these concerns the whole window.
bool sameLook(const windowView& x, const windowView& y) {
    const systemColors &c = x.contrast.colors, &d = y.contrast.colors;
    const bool sameColors =
        !y.contrast.on ||
        (c.window == d.window && c.windowText == d.windowText && c.buttonFace == d.buttonFace &&
         c.buttonText == d.buttonText && c.highlight == d.highlight &&
         c.highlightText == d.highlightText && c.grayText == d.grayText);
    return x.theme == y.theme && x.font_ == y.font_ && x.btnStyle == y.btnStyle &&
           x.depth == y.depth && x.width == y.width && x.height == y.height && x.dpi == y.dpi &&
           x.handFace == y.handFace && x.contrast.on == y.contrast.on && sameColors &&
           x.keys.size() == y.keys.size();
}

bool sameIndicators(const windowView& x, const windowView& y) {
    return x.memory == y.memory && x.grandTotal == y.grandTotal && x.error == y.error &&
           x.mode == y.mode;
}

}  // namespace

std::vector<rect> changedAreas(const windowView& was, const windowView& now, paintCache& cache,
                               surface& dc) {
    if (!sameLook(was, now)) return {{0, 0, now.width, now.height}};
    std::vector<rect> areas;
    // The indicators' width moves the tape's left edge.
    if (!sameIndicators(was, now)) {
        areas.push_back(indicatorArea(now));
        areas.push_back(tapeArea(now));
    }
    if (was.tape != now.tape) areas.push_back(tapeArea(now));
    if (was.number != now.number) areas.push_back(numberArea(now));
    if (was.status != now.status) areas.push_back(statusArea(now));
    if (was.rate != now.rate) areas.push_back(rateArea(now, now.width));
    for (std::size_t i = 0; i < now.keys.size(); ++i) {
        const keyView &x = was.keys[i], &y = now.keys[i];
        if (x.hover != y.hover || x.down != y.down)
            areas.push_back(keyArea(now, static_cast<int>(i)));
    }
    // The key the ring leaves and the one it comes to.
    if (was.ring != now.ring)
        for (int k : {was.ring, now.ring})
            if (k >= 0 && k < static_cast<int>(now.keys.size())) areas.push_back(keyArea(now, k));
    // The box of the tip that goes and of the one that comes.
    if (was.tip != now.tip) {
        useDpi(cache, dc, now.dpi);
        for (int t : {was.tip, now.tip}) {
            const rect r = tipArea(now, cache, dc, t, now.width, now.height);
            if (r.R > r.L) areas.push_back(r);
        }
    }
    return areas;
}

std::vector<rect> repaintWatch::changes(windowView now) {
    std::vector<rect> areas = changedAreas(last, now, fonts, measure);
    last = std::move(now);
    return areas;
}

}  // namespace kalvora
