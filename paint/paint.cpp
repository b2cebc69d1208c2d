#include "paint/paint.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "core/themes.h"
#include "paint/areas.h"
#include "paint/focus_ring.h"
#include "paint/fonts.h"
#include "paint/key_face.h"
#include "paint/paint_cache.h"
#include "paint/painter.h"
#include "paint/patterns.h"
#include "paint/picture_ahead.h"
#include "paint/segments.h"
#include "paint/tape.h"
#include "paint/text_colors.h"
#include "paint/tooltip.h"
#include "ui/frame_layout.h"
#include "version.h"

namespace kalvora {

namespace {

constexpr double pi = 3.14159265358979323846;

// Layout flags of the frame's texts.
constexpr unsigned leftLine = textSingleLine | textVCenter;                  // title, indicators
constexpr unsigned rightLine = textSingleLine | textVCenter | textRight;     // tape, number, marks
constexpr unsigned centredLine = textSingleLine | textVCenter | textCenter;  // labels, tooltip
constexpr unsigned statusLine = leftLine | textEndEllipsis;
constexpr unsigned rateLine = centredLine | textEndEllipsis;

// Built during static initialisation, so nothing here may paint before that has finished.
const std::string segoe = "Segoe UI";

// Draws one text in a box and does nothing for an empty string, so callers can pass state such as
// the tape or the rate message without testing it first.
void text(surface& dc, std::string_view s, int l, int t, int r, int b, handle f, colorref c,
          unsigned flags) {
    if (!s.empty()) dc.drawText(s, l, t, r, b, f, c, flags);
}

void paintBackground(const windowView& v, paintCache& cache, surface& dc, const theme& t, int W,
                     int H, bool panel) {
    const rect box = panelBox(v.dpi, W);
    const int pL = box.L, pT = box.T, pR = box.R, pB = box.B, corner = v.s(18);
    auto gradientPanel = [&] {
        if (panel)
            dc.gradRound(pL, pT, pR, pB, corner, t.Header, t.Header2, shade(t.Header2, -0.3));
    };
    auto gloss = [&] {
        const int y = pT + v.s(1);
        if (panel) dc.line(pL + v.s(14), y, pR - v.s(14), y, shade(t.Header, 0.25));
    };
    // Patterns, scenes and the radial gradient (the costliest call of a frame) are drawn once
    // per theme and size into the cache's picture.
    const backgroundPicture picture = pictureOf(t, v.theme, W, H, v.dpi);
    const handle bitmap =
        picture.key.empty() ? 0 : backgroundBitmap(cache, dc, picture.key, W, H, picture.draw);
    if (t.Pattern != themePattern::none) {
        // Where no bitmap could be made, the Body colour stands in for the picture.
        if (bitmap)
            dc.blit(bitmap, 0, 0, W, H);
        else
            dc.fillRect(0, 0, W, H, t.Body);
        gradientPanel();
    } else if (t.Radial) {
        if (bitmap)
            dc.blit(bitmap, 0, 0, W, H);
        else
            radialFill(dc, 0, 0, W, H, t.Body2, t.Body);
        gradientPanel();
        gloss();
    } else if (t.Grad) {
        // One pixel larger on every side, so that the gradient's frame falls outside.
        dc.gradRound(-1, -1, W + 1, H + 1, 0, t.Body, t.Body2, t.Body2);
        gradientPanel();
        gloss();
    } else {
        dc.fillRect(0, 0, W, H, t.Body);
        if (panel) dc.fillRound(pL, pT, pR, pB, corner, t.Header, t.Header);
    }
}

void paintNumber(const windowView& v, paintCache& cache, surface& dc, const theme& t);

void paintDisplay(const windowView& v, paintCache& cache, surface& dc, const theme& t,
                  const std::vector<rect>& areas) {
    if (!meetsAny(displayArea(v), areas)) return;
    const rect bezel = displayBezel(v.dpi);
    dc.fillRound(bezel.L, bezel.T, bezel.R, bezel.B, v.s(10), t.LcdFrame, t.LcdFrame);
    const rect face = displayFace(v.dpi);
    // In high contrast the face is framed by the bezel alone.
    dc.fillRound(face.L, face.T, face.R, face.B, v.s(6), t.LcdBg,
                 v.contrast.on ? t.LcdBg : shade(t.LcdBg, -0.2));

    std::vector<std::string> shown;
    if (v.memory) shown.push_back("M");
    if (v.grandTotal) shown.push_back("GT");
    if (v.error) shown.push_back("E");
    // The decimals and the rounding, only where they are fixed: the automatic ones add nothing.
    if (!v.mode.empty()) shown.push_back(v.mode);
    std::string indicators;
    for (const std::string& s : shown)
        indicators += (indicators.empty() ? "" : "   ") + s;
    int iw = 0;
    if (!indicators.empty()) {
        const handle f = font(cache, dc, segoe, 12, 700);
        const rect ib = indicatorBox(v.dpi);
        if (meetsAny(indicatorArea(v), areas))
            dc.drawText(indicators, ib.L, ib.T, ib.R, ib.B, f, t.LcdText, leftLine);
        iw = dc.textWidth(indicators, f);
    }

    if (meetsAny(tapeArea(v), areas)) {
        const rect tb = tapeBox(v.dpi, iw);
        const handle tapeFont = font(cache, dc, segoe, 13, 600);
        text(dc, fitTape(dc, v.tape, tapeFont, tb.R - tb.L), tb.L, tb.T, tb.R, tb.B, tapeFont,
             t.LcdText, rightLine);
    }

    if (meetsAny(numberArea(v), areas)) paintNumber(v, cache, dc, t);
    if (meetsAny(statusArea(v), areas)) {
        const rect sb = statusBox(v.dpi);
        text(dc, v.status, sb.L, sb.T, sb.R, sb.B, font(cache, dc, segoe, 11, 600),
             v.contrast.on ? t.LcdText : shade(t.LcdText, 0.2), statusLine);
    }
}

void paintNumber(const windowView& v, paintCache& cache, surface& dc, const theme& t) {
    const std::string& number = v.number;
    const rect nb = numberBox(v.dpi);
    if (v.font_ == displayFace::segments) {
        // In high contrast the unlit segments are not drawn at all.
        const colorref unlit = v.contrast.on ? t.LcdBg : mix(t.LcdBg, t.LcdText, 0.054);
        drawSevenSeg(dc, nb.L, nb.T, nb.R, nb.B, number, t.LcdText, unlit);
    } else {
        const bool book = v.font_ == displayFace::book;
        const std::string faceName = book ? std::string("Arial") : v.handFace;
        int size = book ? 50 : 58;
        // The largest size that fits, in steps of 2; 16 is used even when it does not fit.
        while (size > 16 &&
               dc.textWidth(number, font(cache, dc, faceName, size, 400)) > nb.R - nb.L)
            size -= 2;
        text(dc, number, nb.L, nb.T, nb.R, nb.B, font(cache, dc, faceName, size, 400), t.LcdText,
             rightLine);
    }
}

void paintRateLine(const windowView& v, paintCache& cache, surface& dc, const theme& t, int W,
                   const std::vector<rect>& areas) {
    if (!meetsAny(rateArea(v, W), areas)) return;
    const std::string& msg = v.rate;
    const rect box = rateBox(v.dpi);
    const int L = box.L, T = box.T, R = box.R, B = box.B;
    // The largest size down to the corner marks' 9 at which the whole line fits: the offline
    // note and the date at its end are what an offline user reads. Only a line too wide even at
    // 9 ends in an ellipsis.
    handle f = 0;
    for (int size : {11, 10, 9}) {
        f = font(cache, dc, segoe, size, 600);
        if (dc.textWidth(msg, f) <= R - L) break;
    }
    if (!v.contrast.on && rateLinePill(t)) {
        // A pill keeps the text readable on a busy picture or a gradient no colour stands out from.
        const int tw = dc.textWidth(msg, f);
        const int x0 = (L + R) / 2, half = (tw + v.s(24)) / 2;
        dc.fillRound(x0 - half, T + v.s(2), x0 + half, B, v.s(10), t.Header2, t.Header2);
    }
    text(dc, msg, L, T, R, B, f, v.contrast.on ? t.Strip : rateLineColor(t), rateLine);
}

// The label's font: its size and weight by kind, then by identifier (keyLabelType).
handle labelFont(paintCache& cache, surface& dc, const button& b) {
    const labelType type = keyLabelType(b);
    return font(cache, dc, "Segoe UI Semibold", type.size, type.weight);
}

// How far the ink of a ringed key's label and gear keeps from its face's edge: both bands of
// the ring and a pixel between.
int ringClearance(const windowView& v) {
    return 2 * ringBand(v.dpi) + 1;
}

// The label's font, on a key with the ring one size smaller at a time (down to 7) while the
// label would reach into the ring, so that the ring never runs through its letters.
handle ringedLabelFont(const windowView& v, paintCache& cache, surface& dc, const button& b,
                       const rect& face) {
    const handle usual = labelFont(cache, dc, b);
    const int room = face.R - face.L - 2 * ringClearance(v);
    if (dc.textWidth(b.Label, usual) <= room) return usual;
    const labelType type = keyLabelType(b);
    handle f = usual;
    for (int size = type.size - 1; size >= 7; --size) {
        f = font(cache, dc, "Segoe UI Semibold", size, type.weight);
        if (dc.textWidth(b.Label, f) <= room) break;
    }
    return f;
}

handle markFont(paintCache& cache, surface& dc) {
    return font(cache, dc, segoe, 9, 600);
}

// The bottom of the box the label of button b is centred in, on its face r: the face's own, but
// on a face as low as the memory row's, where the label's lower half shares the band of the
// corner mark, 8 units higher (the label 4 units up) when the label reaches into the mark's
// column. Elsewhere the two never come near each other.
int labelBottom(const windowView& v, paintCache& cache, surface& dc, const button& b,
                const rect& r) {
    if (b.Hint.empty() || b.Kind == keyKind::header || b.H >= 40) return r.B;
    const int labelRight = (r.L + r.R + dc.textWidth(b.Label, labelFont(cache, dc, b))) / 2;
    const int markLeft = r.R - v.s(6) - dc.textWidth(b.Hint, markFont(cache, dc));
    return labelRight + v.s(2) > markLeft ? r.B - v.s(8) : r.B;
}

// A key in high contrast: flat in every relief (the system's scheme gives no shades to build
// one from), its border in the label colour so that every face stands out, in the highlight
// colours under the pointer and while down.
void drawContrastButton(const windowView& v, paintCache& cache, surface& dc, int i) {
    const systemColors& c = v.contrast.colors;
    const keyView& k = v.keys[static_cast<std::size_t>(i)];
    const button& b = k.key;
    const bool lit = k.down || k.hover;
    const colorref face = lit ? c.highlight : c.buttonFace;
    const colorref label = lit ? c.highlightText : c.buttonText;
    const int corner = v.btnStyle == keyStyle::sharp ? 0 : v.s(b.Kind == keyKind::header ? 10 : 12);
    const int L = b.rc.L, T = b.rc.T, R = b.rc.R, B = b.rc.B;
    dc.fillRound(L, T, R, B, corner, face, label);
    // The focus ring in the scheme's own pairs: window text against the window around the key,
    // the label colour against its face.
    const bool ringed = i == v.ring;
    if (ringed) drawFocusRing(dc, b.rc, corner, ringBand(v.dpi), {c.windowText, label});
    if (b.ID == "settings") drawGear(v, dc, L, T, R, B, label, face, ringed ? ringClearance(v) : 0);
    text(dc, b.Label, L, T, R, labelBottom(v, cache, dc, b, b.rc),
         ringed ? ringedLabelFont(v, cache, dc, b, b.rc) : labelFont(cache, dc, b), label,
         centredLine);
    if (!b.Hint.empty() && b.Kind != keyKind::header)
        text(dc, b.Hint, L, B - v.s(15), R - v.s(6), B - v.s(2), markFont(cache, dc),
             lit ? label : c.grayText, rightLine);
}

// A key's face as it is painted: where it lies (lower while it sinks), its colour, its corner
// radius, and whether it is down or a header button; then the colours it was painted in at its
// top and its bottom (the same twice for a filled face).
struct keyFace {
    rect at;
    colorref colour = 0;
    int corner = 0;
    bool down = false;
    bool header = false;
    colorref top = 0, bottom = 0;
};

// Flat ("2D"): one filled face, darker still while down.
void drawFlatFace(surface& dc, keyFace& face) {
    face.colour = topFace(face.colour, keyRelief::flat, false, face.header, face.down).top;
    const rect& r = face.at;
    dc.fillRound(r.L, r.T, r.R, r.B, face.corner, face.colour, shade(face.colour, -0.12));
    face.top = face.bottom = face.colour;
}

// Raised ("3D"): a key on a plinth, drawn as its shadow, its side and then the top face, which
// sinks onto a thinner plinth while down.
void drawRaisedFace(const windowView& v, surface& dc, const theme& t, keyFace& face) {
    int plinth = v.s(6);
    if (face.down) {
        face.at.T += v.s(4);
        face.at.B += v.s(4);
        plinth = v.s(2);
    }
    const rect& r = face.at;
    const colorref base = face.colour;
    const colorref shadow = mix(t.Shadow, t.Body, 0.35);
    dc.fillRound(r.L + v.s(1), r.T + v.s(2) + plinth, r.R + v.s(1), r.B + v.s(2) + plinth,
                 face.corner, shadow, shadow);
    dc.fillRound(r.L, r.T + plinth, r.R, r.B + plinth, face.corner, shade(base, -0.42),
                 shade(base, -0.5));
    const faceFill fill = topFace(base, keyRelief::raised, t.Grad, face.header, face.down);
    dc.gradRound(r.L, r.T, r.R, r.B, face.corner, fill.top, fill.bottom, shade(base, -0.45));
    face.top = fill.top;
    face.bottom = fill.bottom;
    if (!face.down) {
        const int inset = face.corner / 2 + v.s(2);
        dc.line(r.L + inset, r.T + v.s(2), r.R - inset, r.T + v.s(2), shade(fill.top, 0.7));
    }
}

// Normal, and the header buttons in every relief but flat: a key with a shadow below it that it
// sinks onto while down (header buttons have neither), its face a gradient on gradient themes
// and in the raised relief, else filled.
void drawNormalFace(const windowView& v, surface& dc, const theme& t, keyFace& face) {
    if (!face.header) {
        if (face.down) {
            face.at.T += v.s(2);
            face.at.B += v.s(2);
        } else {
            const rect& r = face.at;
            dc.fillRound(r.L, r.T + v.s(3), r.R, r.B + v.s(3), face.corner, t.Shadow, t.Shadow);
        }
    }
    const rect& r = face.at;
    const colorref base = face.colour;
    const faceFill fill = topFace(base, v.depth, t.Grad, face.header, face.down);
    if (fill.gradient) {
        dc.gradRound(r.L, r.T, r.R, r.B, face.corner, fill.top, fill.bottom, shade(base, -0.35));
        face.top = fill.top;
        face.bottom = fill.bottom;
        if (!face.down && !face.header) {
            const int inset = face.corner / 2;
            dc.line(r.L + inset, r.T + v.s(2), r.R - inset, r.T + v.s(2), shade(fill.top, 0.6));
        }
    } else {
        dc.fillRound(r.L, r.T, r.R, r.B, face.corner, base, shade(base, -0.18));
        face.top = face.bottom = base;
    }
}

// What is drawn on a face: the gear of the settings button, the label and the keyboard mark in
// the lower-right corner (never on a header button).
void drawLabelAndMark(const windowView& v, paintCache& cache, surface& dc, const button& b,
                      const keyFace& face, const keyColor& colours, colorref label, bool ringed) {
    const rect& r = face.at;
    if (b.ID == "settings")
        drawGear(v, dc, r.L, r.T, r.R, r.B, label, mix(face.colour, shade(face.colour, -0.16), 0.5),
                 ringed ? ringClearance(v) : 0);
    const handle labelF = ringed ? ringedLabelFont(v, cache, dc, b, r) : labelFont(cache, dc, b);
    text(dc, b.Label, r.L, r.T, r.R, labelBottom(v, cache, dc, b, r), labelF, label, centredLine);
    if (!b.Hint.empty() && !face.header) {
        const colorref mark = keyMarkColor(
            colours.face, label, b, themes()[static_cast<std::size_t>(v.theme)].Grad, v.depth);
        text(dc, b.Hint, r.L, r.B - v.s(15), r.R - v.s(6), r.B - v.s(2), markFont(cache, dc), mark,
             rightLine);
    }
}

}  // namespace

keyColor keyColors(const windowView& v, keyKind kind) {
    const theme& t = v.look;
    switch (kind) {
        case keyKind::digit:
            return {t.Num, t.NumText};
        case keyKind::operation:
            return {t.Op, t.OpText};
        case keyKind::function:
            return {t.Mem, t.MemText};
        case keyKind::clear:
            return {t.Orange, t.OrangeText};
        case keyKind::currency:
            return {t.Cur, t.CurText};
        case keyKind::header:
            return {t.HeaderBtn, t.HeaderBtnText};
    }
    return {t.Op, t.OpText};  // a code outside the table is painted as an operator
}

void drawButton(const windowView& v, paintCache& cache, surface& dc, int i) {
    if (v.contrast.on) {
        drawContrastButton(v, cache, dc, i);
        return;
    }
    const theme& t = themes()[static_cast<std::size_t>(v.theme)];
    const keyView& k = v.keys[static_cast<std::size_t>(i)];
    const button& b = k.key;
    const keyColor colours = keyColors(v, b.Kind);
    keyFace face;
    face.at = b.rc;
    face.header = b.Kind == keyKind::header;
    // Down needs the pointer still on the pressed key; a keyboard flash is down by itself.
    face.down = k.down;
    face.colour = faceColour(colours.face, k.hover, face.down);
    face.corner = v.btnStyle == keyStyle::sharp ? 0 : v.s(face.header ? 10 : 12);

    if (v.depth == keyRelief::flat)
        drawFlatFace(dc, face);
    else if (v.depth == keyRelief::raised && !face.header)
        drawRaisedFace(v, dc, t, face);
    else
        drawNormalFace(v, dc, t, face);
    // The ring over the face's edge and under its label, where the face lies now.
    const bool ringed = i == v.ring;
    if (ringed)
        drawFocusRing(dc, face.at, face.corner, ringBand(v.dpi),
                      ringTonesFor(face.top, face.bottom));
    drawLabelAndMark(v, cache, dc, b, face, colours,
                     keyLabelColor(colours.face, colours.label, b, t.Grad, v.depth), ringed);
}

void paint(const windowView& v, paintCache& cache, surface& dc, int W, int H) {
    paint(v, cache, dc, W, H, {{0, 0, W, H}});
}

void paint(const windowView& v, paintCache& cache, surface& dc, int W, int H,
           const std::vector<rect>& areas) {
    useDpi(cache, dc, v.dpi);
    const theme& t = v.look;
    dc.setTransparentText();
    const bool panel = meetsAny(panelArea(v, W), areas);
    paintBackground(v, cache, dc, t, W, H, panel);

    if (meetsAny(titleArea(v), areas)) {
        const rect title = titleBox(v.dpi), subtitle = subtitleBox(v.dpi);
        text(dc, "KALVORA", title.L, title.T, title.R, title.B, font(cache, dc, segoe, 15, 800),
             v.contrast.on ? t.HeaderText : titleColor(t), leftLine);
        text(dc, "20 BASAMAK · DÖVİZ · v" KALVORA_SERIES, subtitle.L, subtitle.T, subtitle.R,
             subtitle.B, font(cache, dc, segoe, 9, 600),
             v.contrast.on ? v.contrast.colors.grayText : subtitleColor(t), leftLine);
    }

    paintDisplay(v, cache, dc, t, areas);
    paintRateLine(v, cache, dc, t, W, areas);
    for (int i = 0; i < static_cast<int>(v.keys.size()); ++i)
        if (meetsAny(keyArea(v, i), areas)) drawButton(v, cache, dc, i);
    if (meetsAny(tipArea(v, cache, dc, v.tip, W, H), areas)) drawTip(v, cache, dc, W, H);
    prepareNext(v, cache);
}

void prepareNext(const windowView& v, paintCache& cache) {
    if (!cache.ahead) return;
    // In high contrast every theme paints the system's colours: no picture to make.
    if (v.contrast.on) {
        cache.ahead->drop();
        return;
    }
    const int count = static_cast<int>(themes().size());
    const int i = (v.theme + 1) % count;
    const theme& next = themes()[static_cast<std::size_t>(i)];
    // The size the window takes for it (a scene's is taller) at the layout's dpi; where the
    // taller window needs another layout, the frame after the switch makes its own picture.
    const int w = v.s(clientWidthUnits);
    const int h = v.s(next.Scene ? sceneHeightUnits : clientHeightUnits);
    backgroundPicture picture = pictureOf(next, i, w, h, v.dpi);
    if (picture.key.empty() || picture.key == cache.patKey) return;  // nothing to make ahead
    cache.ahead->prepare(picture.key, w, h, std::move(picture.draw));
}

void drawTip(const windowView& v, paintCache& cache, surface& dc, int W, int H) {
    const tipLayout tip = layTip(v, cache, dc, v.tip, W, H);
    if (tip.lines.empty()) return;
    const handle f = tipFont(cache, dc);
    const int x = tip.box.L, y = tip.box.T, r = v.s(6);
    const int bw = tip.box.R - x, bh = tip.box.B - y;
    // One line centred in the box; wrapped lines left-aligned inside its padding, one row each.
    auto lines = [&](colorref colour) {
        if (tip.lines.size() == 1) {
            dc.drawText(tip.lines[0], x, y, x + bw, y + bh, f, colour, centredLine);
            return;
        }
        for (std::size_t i = 0; i < tip.lines.size(); ++i) {
            const int top = y + static_cast<int>(i) * tip.pitch;
            dc.drawText(tip.lines[i], x + v.s(8), top, x + bw - v.s(8), top + v.s(24), f, colour,
                        leftLine);
        }
    };
    if (v.contrast.on) {
        // The system's window colours, framed, without a shadow.
        const systemColors& c = v.contrast.colors;
        dc.fillRound(x, y, x + bw, y + bh, r, c.window, c.windowText);
        lines(c.windowText);
        return;
    }
    dc.fillRound(x + v.s(2), y + v.s(2), x + bw + v.s(2), y + bh + v.s(2), r, rgbHex(0x000000),
                 rgbHex(0x000000));
    dc.fillRound(x, y, x + bw, y + bh, r, rgbHex(0x2B2B2B), rgbHex(0x5A5A5A));
    lines(rgbHex(0xFFFFFF));
}

void drawGear(const windowView& v, surface& dc, int L, int T, int R, int B, colorref gear,
              colorref hole, int clearance) {
    polyPainter p(dc);
    const double cx = (L + R) / 2.0, cy = (T + B) / 2.0;
    // The teeth's tips, the gear's body and the hole: 8, 6 and 3 units, all three scaled down
    // together where the tips would come closer to the edge than the clearance.
    double tip = v.s(8), body = v.s(6), bore = v.s(3);
    const double room = std::min(R - L, B - T) / 2.0 - clearance;
    if (clearance > 0 && tip > room && room > 0) {
        body = body * room / tip;
        bore = bore * room / tip;
        tip = room;
    }
    std::vector<pointF> teeth;
    for (int i = 0; i < 32; ++i) {
        const double angle = i * 2 * pi / 32;
        const double r = (i % 4 == 1 || i % 4 == 2) ? tip : body;
        teeth.push_back({static_cast<float>(cx + r * std::cos(angle)),
                         static_cast<float>(cy + r * std::sin(angle))});
    }
    p.color(gear);
    p.fill(teeth);
    p.color(hole);
    p.circle(cx, cy, bore);
}

}  // namespace kalvora
