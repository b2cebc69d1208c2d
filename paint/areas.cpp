#include "paint/areas.h"

#include <algorithm>
#include <memory>

#include "core/calc.h"
#include "core/decimals.h"
#include "core/keys.h"
#include "core/themes.h"
#include "paint/tooltip.h"
#include "ui/focus.h"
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

rect panelArea(const app& a, int width) {
    return grown(panelBox(a.dpi, width), 1);
}

rect titleArea(const app& a) {
    const rect title = titleBox(a.dpi), subtitle = subtitleBox(a.dpi);
    return grown({title.L, title.T, std::max(title.R, subtitle.R), subtitle.B}, a.s(2));
}

rect displayArea(const app& a) {
    return grown(displayBezel(a.dpi), 1);
}

rect indicatorArea(const app& a) {
    return grown(indicatorBox(a.dpi), a.s(2));
}

rect tapeArea(const app& a) {
    // From where the indicators start: the tape moves right of however many are shown.
    const rect tape = tapeBox(a.dpi, 0);
    return grown({indicatorBox(a.dpi).L, tape.T, tape.R, tape.B}, a.s(2));
}

rect numberArea(const app& a) {
    // A large handwriting face may reach past its box into the rows above and below it: the
    // face's width from the tape's top to the status line's bottom.
    const rect face = displayFace(a.dpi);
    return {face.L, tapeBox(a.dpi, 0).T, face.R, statusBox(a.dpi).B};
}

rect statusArea(const app& a) {
    return grown(statusBox(a.dpi), a.s(2));
}

rect rateArea(const app& a, int width) {
    // The pill follows the width of the whole text, which may exceed the line.
    const rect line = rateBox(a.dpi);
    return {0, line.T, width, line.B + 1};
}

rect keyArea(const app& a, int i) {
    const rect& r = a.btnList[static_cast<std::size_t>(i)].rc;
    // The plinth reaches s(1) right and s(8) below the face, up or down; a normal shadow less.
    return {r.L - 1, r.T - 1, r.R + a.s(1) + 2, r.B + a.s(8) + 2};
}

rect tipArea(const app& a, paintCache& cache, surface& dc, int tip, int width, int height) {
    const tipLayout t = layTip(a, cache, dc, tip, width, height);
    if (t.lines.empty()) return {};
    // The round box paints its right and bottom edge; the shadow lies s(2) right and below.
    return {t.box.L - 1, t.box.T - 1, t.box.R + a.s(2) + 2, t.box.B + a.s(2) + 2};
}

frameView viewOf(const app& a) {
    frameView v;
    v.theme = a.theme;
    v.font_ = a.font_;
    v.btnStyle = a.btnStyle;
    v.depth = a.depth;
    v.width = a.clientWidth();
    v.height = a.clientHeight();
    v.dpi = a.dpi;
    v.handFace = a.handFace;
    v.contrast = a.contrast.on;
    if (v.contrast) {
        const systemColors& c = a.contrast.colors;
        v.contrastColors = {c.window,    c.windowText,    c.buttonFace, c.buttonText,
                            c.highlight, c.highlightText, c.grayText};
    }
    const Calc& calc = *a.calc;
    v.indicators = std::string(calc.Mem.is_zero() ? "" : "M") + (calc.GT.is_zero() ? "" : "G") +
                   (calc.Err.empty() ? "" : "E") + " " + modeMark(calc.Decimals, calc.Rounding);
    v.tape = calc.Tape();
    v.number = calc.Display();
    v.status = calc.Info;
    v.rate = a.refresher.rateMsg();
    for (int i = 0; i < static_cast<int>(a.btnList.size()); ++i) {
        const bool down = (i == a.pressed && i == a.hover) || i == a.flash;
        v.keys.push_back(down ? 2 : i == a.hover ? 1 : 0);
    }
    v.tip = a.tip;
    v.ring = ringButton(a);
    return v;
}

std::vector<rect> changedAreas(const app& a, const frameView& was, const frameView& now,
                               paintCache& cache, surface& dc) {
    if (was.theme != now.theme || was.font_ != now.font_ || was.btnStyle != now.btnStyle ||
        was.depth != now.depth || was.width != now.width || was.height != now.height ||
        was.dpi != now.dpi || was.handFace != now.handFace || was.contrast != now.contrast ||
        was.contrastColors != now.contrastColors || was.keys.size() != now.keys.size())
        return {{0, 0, now.width, now.height}};
    std::vector<rect> areas;
    // The indicators' width moves the tape's left edge.
    if (was.indicators != now.indicators) {
        areas.push_back(indicatorArea(a));
        areas.push_back(tapeArea(a));
    }
    if (was.tape != now.tape) areas.push_back(tapeArea(a));
    if (was.number != now.number) areas.push_back(numberArea(a));
    if (was.status != now.status) areas.push_back(statusArea(a));
    if (was.rate != now.rate) areas.push_back(rateArea(a, now.width));
    for (std::size_t i = 0; i < now.keys.size(); ++i)
        if (was.keys[i] != now.keys[i]) areas.push_back(keyArea(a, static_cast<int>(i)));
    // The key the ring leaves and the one it comes to.
    if (was.ring != now.ring)
        for (int k : {was.ring, now.ring})
            if (k >= 0 && k < static_cast<int>(now.keys.size())) areas.push_back(keyArea(a, k));
    // The box of the tip that goes and of the one that comes.
    if (was.tip != now.tip) {
        useDpi(cache, dc, a.dpi);
        for (int t : {was.tip, now.tip}) {
            const rect r = tipArea(a, cache, dc, t, now.width, now.height);
            if (r.R > r.L) areas.push_back(r);
        }
    }
    return areas;
}

namespace {

// What the repaint function keeps between calls: the view last shown and the fonts it measures
// tooltips with, freed on the measuring surface when the function goes.
struct changeWatch {
    explicit changeWatch(surface& dc) : measure(dc) {}
    ~changeWatch() { releaseCache(fonts, measure); }
    changeWatch(const changeWatch&) = delete;
    changeWatch& operator=(const changeWatch&) = delete;

    surface& measure;
    paintCache fonts;
    frameView shown;
};

}  // namespace

std::function<std::vector<rect>(const app&)> frameChanges(surface& measure) {
    auto watch = std::make_shared<changeWatch>(measure);
    return [watch](const app& a) {
        frameView now = viewOf(a);
        std::vector<rect> areas = changedAreas(a, watch->shown, now, watch->fonts, watch->measure);
        watch->shown = std::move(now);
        return areas;
    };
}

}  // namespace kalvora
