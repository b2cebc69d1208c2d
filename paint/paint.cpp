#include "paint/paint.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/decimals.h"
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
#include "ui/focus.h"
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

const std::string segoe = "Segoe UI";

void text(surface& dc, std::string_view s, int l, int t, int r, int b, handle f, colorref c,
          unsigned flags) {
    if (!s.empty()) dc.drawText(s, l, t, r, b, f, c, flags);
}

void paintBackground(const app& a, paintCache& cache, surface& dc, const theme& t, int W, int H,
                     bool panel) {
    const rect box = panelBox(a.dpi, W);
    const int pL = box.L, pT = box.T, pR = box.R, pB = box.B, corner = a.s(18);
    auto gradientPanel = [&] {
        if (panel)
            dc.gradRound(pL, pT, pR, pB, corner, t.Header, t.Header2, shade(t.Header2, -0.3));
    };
    auto gloss = [&] {
        const int y = pT + a.s(1);
        if (panel) dc.line(pL + a.s(14), y, pR - a.s(14), y, shade(t.Header, 0.25));
    };
    // Patterns, scenes and the radial gradient (the costliest call of a frame) are drawn once
    // per theme and size into the cache's picture.
    const backgroundPicture picture = pictureOf(t, a.theme, W, H, a.dpi);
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

void paintNumber(const app& a, paintCache& cache, surface& dc, const theme& t);

void paintDisplay(const app& a, paintCache& cache, surface& dc, const theme& t,
                  const std::vector<rect>& areas) {
    if (!meetsAny(displayArea(a), areas)) return;
    const Calc& calc = *a.calc;
    const rect bezel = displayBezel(a.dpi);
    dc.fillRound(bezel.L, bezel.T, bezel.R, bezel.B, a.s(10), t.LcdFrame, t.LcdFrame);
    const rect face = displayFace(a.dpi);
    // In high contrast the face is framed by the bezel alone.
    dc.fillRound(face.L, face.T, face.R, face.B, a.s(6), t.LcdBg,
                 a.contrast.on ? t.LcdBg : shade(t.LcdBg, -0.2));

    std::vector<std::string> shown;
    if (!calc.Mem.is_zero()) shown.push_back("M");
    if (!calc.GT.is_zero()) shown.push_back("GT");
    if (!calc.Err.empty()) shown.push_back("E");
    // The decimals and the rounding, only where they are fixed: the automatic ones add nothing.
    if (std::string mark = modeMark(calc.Decimals, calc.Rounding); !mark.empty())
        shown.push_back(std::move(mark));
    std::string indicators;
    for (const std::string& s : shown)
        indicators += (indicators.empty() ? "" : "   ") + s;
    int iw = 0;
    if (!indicators.empty()) {
        const handle f = font(cache, dc, segoe, 12, 700);
        const rect ib = indicatorBox(a.dpi);
        if (meetsAny(indicatorArea(a), areas))
            dc.drawText(indicators, ib.L, ib.T, ib.R, ib.B, f, t.LcdText, leftLine);
        iw = dc.textWidth(indicators, f);
    }

    if (meetsAny(tapeArea(a), areas)) {
        const rect tb = tapeBox(a.dpi, iw);
        const handle tapeFont = font(cache, dc, segoe, 13, 600);
        text(dc, fitTape(dc, calc.Tape(), tapeFont, tb.R - tb.L), tb.L, tb.T, tb.R, tb.B, tapeFont,
             t.LcdText, rightLine);
    }

    if (meetsAny(numberArea(a), areas)) paintNumber(a, cache, dc, t);
    if (meetsAny(statusArea(a), areas)) {
        const rect sb = statusBox(a.dpi);
        text(dc, calc.Info, sb.L, sb.T, sb.R, sb.B, font(cache, dc, segoe, 11, 600),
             a.contrast.on ? t.LcdText : shade(t.LcdText, 0.2), statusLine);
    }
}

void paintNumber(const app& a, paintCache& cache, surface& dc, const theme& t) {
    const std::string number = a.calc->Display();
    const rect nb = numberBox(a.dpi);
    if (a.font_ == displayFace::segments) {
        // In high contrast the unlit segments are not drawn at all.
        const colorref unlit = a.contrast.on ? t.LcdBg : mix(t.LcdBg, t.LcdText, 0.054);
        drawSevenSeg(dc, nb.L, nb.T, nb.R, nb.B, number, t.LcdText, unlit);
    } else {
        const bool book = a.font_ == displayFace::book;
        const std::string faceName = book ? std::string("Arial") : a.handFace;
        int size = book ? 50 : 58;
        // The largest size that fits, in steps of 2; 16 is used even when it does not fit.
        while (size > 16 &&
               dc.textWidth(number, font(cache, dc, faceName, size, 400)) > nb.R - nb.L)
            size -= 2;
        text(dc, number, nb.L, nb.T, nb.R, nb.B, font(cache, dc, faceName, size, 400), t.LcdText,
             rightLine);
    }
}

void paintRateLine(const app& a, paintCache& cache, surface& dc, const theme& t, int W,
                   const std::vector<rect>& areas) {
    if (!meetsAny(rateArea(a, W), areas)) return;
    const std::string msg = a.refresher.rateMsg();
    const rect box = rateBox(a.dpi);
    const int L = box.L, T = box.T, R = box.R, B = box.B;
    // The largest size down to the corner marks' 9 at which the whole line fits: the offline
    // note and the date at its end are what an offline user reads. Only a line too wide even at
    // 9 ends in an ellipsis.
    handle f = 0;
    for (int size : {11, 10, 9}) {
        f = font(cache, dc, segoe, size, 600);
        if (dc.textWidth(msg, f) <= R - L) break;
    }
    if (!a.contrast.on && rateLinePill(t)) {
        // A pill keeps the text readable on a busy picture or a gradient no colour stands out from.
        const int tw = dc.textWidth(msg, f);
        const int x0 = (L + R) / 2, half = (tw + a.s(24)) / 2;
        dc.fillRound(x0 - half, T + a.s(2), x0 + half, B, a.s(10), t.Header2, t.Header2);
    }
    text(dc, msg, L, T, R, B, f, a.contrast.on ? t.Strip : rateLineColor(t), rateLine);
}

// The label's font: its size and weight by kind, then by identifier (keyLabelType).
handle labelFont(paintCache& cache, surface& dc, const button& b) {
    const labelType type = keyLabelType(b);
    return font(cache, dc, "Segoe UI Semibold", type.size, type.weight);
}

// How far the ink of a ringed key's label and gear keeps from its face's edge: both bands of
// the ring and a pixel between.
int ringClearance(const app& a) {
    return 2 * ringBand(a.dpi) + 1;
}

// The label's font, on a key with the ring one size smaller at a time (down to 7) while the
// label would reach into the ring, so that the ring never runs through its letters.
handle ringedLabelFont(const app& a, paintCache& cache, surface& dc, const button& b,
                       const rect& face) {
    const handle usual = labelFont(cache, dc, b);
    const int room = face.R - face.L - 2 * ringClearance(a);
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
int labelBottom(const app& a, paintCache& cache, surface& dc, const button& b, const rect& r) {
    if (b.Hint.empty() || b.Kind == keyKind::header || b.H >= 40) return r.B;
    const int labelRight = (r.L + r.R + dc.textWidth(b.Label, labelFont(cache, dc, b))) / 2;
    const int markLeft = r.R - a.s(6) - dc.textWidth(b.Hint, markFont(cache, dc));
    return labelRight + a.s(2) > markLeft ? r.B - a.s(8) : r.B;
}

// A key in high contrast: flat in every relief (the system's scheme gives no shades to build
// one from), its border in the label colour so that every face stands out, in the highlight
// colours under the pointer and while down.
void drawContrastButton(const app& a, paintCache& cache, surface& dc, int i) {
    const systemColors& c = a.contrast.colors;
    const button& b = a.btnList[static_cast<std::size_t>(i)];
    const bool down = (i == a.pressed && i == a.hover) || i == a.flash;
    const bool lit = down || i == a.hover;
    const colorref face = lit ? c.highlight : c.buttonFace;
    const colorref label = lit ? c.highlightText : c.buttonText;
    const int corner = a.btnStyle == keyStyle::sharp ? 0 : a.s(b.Kind == keyKind::header ? 10 : 12);
    const int L = b.rc.L, T = b.rc.T, R = b.rc.R, B = b.rc.B;
    dc.fillRound(L, T, R, B, corner, face, label);
    // The focus ring in the scheme's own pairs: window text against the window around the key,
    // the label colour against its face.
    const bool ringed = i == ringButton(a);
    if (ringed) drawFocusRing(dc, b.rc, corner, ringBand(a.dpi), {c.windowText, label});
    if (b.ID == "settings") drawGear(a, dc, L, T, R, B, label, face, ringed ? ringClearance(a) : 0);
    text(dc, b.Label, L, T, R, labelBottom(a, cache, dc, b, b.rc),
         ringed ? ringedLabelFont(a, cache, dc, b, b.rc) : labelFont(cache, dc, b), label,
         centredLine);
    if (!b.Hint.empty() && b.Kind != keyKind::header)
        text(dc, b.Hint, L, B - a.s(15), R - a.s(6), B - a.s(2), markFont(cache, dc),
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
void drawRaisedFace(const app& a, surface& dc, const theme& t, keyFace& face) {
    int plinth = a.s(6);
    if (face.down) {
        face.at.T += a.s(4);
        face.at.B += a.s(4);
        plinth = a.s(2);
    }
    const rect& r = face.at;
    const colorref base = face.colour;
    const colorref shadow = mix(t.Shadow, t.Body, 0.35);
    dc.fillRound(r.L + a.s(1), r.T + a.s(2) + plinth, r.R + a.s(1), r.B + a.s(2) + plinth,
                 face.corner, shadow, shadow);
    dc.fillRound(r.L, r.T + plinth, r.R, r.B + plinth, face.corner, shade(base, -0.42),
                 shade(base, -0.5));
    const faceFill fill = topFace(base, keyRelief::raised, t.Grad, face.header, face.down);
    dc.gradRound(r.L, r.T, r.R, r.B, face.corner, fill.top, fill.bottom, shade(base, -0.45));
    face.top = fill.top;
    face.bottom = fill.bottom;
    if (!face.down) {
        const int inset = face.corner / 2 + a.s(2);
        dc.line(r.L + inset, r.T + a.s(2), r.R - inset, r.T + a.s(2), shade(fill.top, 0.7));
    }
}

// Normal, and the header buttons in every relief but flat: a key with a shadow below it that it
// sinks onto while down (header buttons have neither), its face a gradient on gradient themes
// and in the raised relief, else filled.
void drawNormalFace(const app& a, surface& dc, const theme& t, keyFace& face) {
    if (!face.header) {
        if (face.down) {
            face.at.T += a.s(2);
            face.at.B += a.s(2);
        } else {
            const rect& r = face.at;
            dc.fillRound(r.L, r.T + a.s(3), r.R, r.B + a.s(3), face.corner, t.Shadow, t.Shadow);
        }
    }
    const rect& r = face.at;
    const colorref base = face.colour;
    const faceFill fill = topFace(base, a.depth, t.Grad, face.header, face.down);
    if (fill.gradient) {
        dc.gradRound(r.L, r.T, r.R, r.B, face.corner, fill.top, fill.bottom, shade(base, -0.35));
        face.top = fill.top;
        face.bottom = fill.bottom;
        if (!face.down && !face.header) {
            const int inset = face.corner / 2;
            dc.line(r.L + inset, r.T + a.s(2), r.R - inset, r.T + a.s(2), shade(fill.top, 0.6));
        }
    } else {
        dc.fillRound(r.L, r.T, r.R, r.B, face.corner, base, shade(base, -0.18));
        face.top = face.bottom = base;
    }
}

// What is drawn on a face: the gear of the settings button, the label and the keyboard mark in
// the lower-right corner (never on a header button).
void drawLabelAndMark(const app& a, paintCache& cache, surface& dc, const button& b,
                      const keyFace& face, const keyColor& colours, colorref label, bool ringed) {
    const rect& r = face.at;
    if (b.ID == "settings")
        drawGear(a, dc, r.L, r.T, r.R, r.B, label, mix(face.colour, shade(face.colour, -0.16), 0.5),
                 ringed ? ringClearance(a) : 0);
    const handle labelF = ringed ? ringedLabelFont(a, cache, dc, b, r) : labelFont(cache, dc, b);
    text(dc, b.Label, r.L, r.T, r.R, labelBottom(a, cache, dc, b, r), labelF, label, centredLine);
    if (!b.Hint.empty() && !face.header) {
        const colorref mark = keyMarkColor(
            colours.face, label, b, themes()[static_cast<std::size_t>(a.theme)].Grad, a.depth);
        text(dc, b.Hint, r.L, r.B - a.s(15), r.R - a.s(6), r.B - a.s(2), markFont(cache, dc), mark,
             rightLine);
    }
}

}  // namespace

keyColor keyColors(const app& a, keyKind kind) {
    const theme& t = a.look();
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

void drawButton(const app& a, paintCache& cache, surface& dc, int i) {
    if (a.contrast.on) {
        drawContrastButton(a, cache, dc, i);
        return;
    }
    const theme& t = themes()[static_cast<std::size_t>(a.theme)];
    const button& b = a.btnList[static_cast<std::size_t>(i)];
    const keyColor colours = keyColors(a, b.Kind);
    keyFace face;
    face.at = b.rc;
    face.header = b.Kind == keyKind::header;
    // Down needs the pointer still on the pressed key; a keyboard flash is down by itself.
    face.down = (i == a.pressed && i == a.hover) || i == a.flash;
    face.colour = faceColour(colours.face, i == a.hover, face.down);
    face.corner = a.btnStyle == keyStyle::sharp ? 0 : a.s(face.header ? 10 : 12);

    if (a.depth == keyRelief::flat)
        drawFlatFace(dc, face);
    else if (a.depth == keyRelief::raised && !face.header)
        drawRaisedFace(a, dc, t, face);
    else
        drawNormalFace(a, dc, t, face);
    // The ring over the face's edge and under its label, where the face lies now.
    const bool ringed = i == ringButton(a);
    if (ringed)
        drawFocusRing(dc, face.at, face.corner, ringBand(a.dpi),
                      ringTonesFor(face.top, face.bottom));
    drawLabelAndMark(a, cache, dc, b, face, colours,
                     keyLabelColor(colours.face, colours.label, b, t.Grad, a.depth), ringed);
}

void paint(const app& a, paintCache& cache, surface& dc, int W, int H) {
    paint(a, cache, dc, W, H, {{0, 0, W, H}});
}

void paint(const app& a, paintCache& cache, surface& dc, int W, int H,
           const std::vector<rect>& areas) {
    useDpi(cache, dc, a.dpi);
    const theme t = a.look();
    dc.setTransparentText();
    const bool panel = meetsAny(panelArea(a, W), areas);
    paintBackground(a, cache, dc, t, W, H, panel);

    if (meetsAny(titleArea(a), areas)) {
        const rect title = titleBox(a.dpi), subtitle = subtitleBox(a.dpi);
        text(dc, "KALVORA", title.L, title.T, title.R, title.B, font(cache, dc, segoe, 15, 800),
             a.contrast.on ? t.HeaderText : titleColor(t), leftLine);
        text(dc, "20 BASAMAK · DÖVİZ · v" KALVORA_SERIES, subtitle.L, subtitle.T, subtitle.R,
             subtitle.B, font(cache, dc, segoe, 9, 600),
             a.contrast.on ? a.contrast.colors.grayText : subtitleColor(t), leftLine);
    }

    paintDisplay(a, cache, dc, t, areas);
    paintRateLine(a, cache, dc, t, W, areas);
    for (int i = 0; i < static_cast<int>(a.btnList.size()); ++i)
        if (meetsAny(keyArea(a, i), areas)) drawButton(a, cache, dc, i);
    if (meetsAny(tipArea(a, cache, dc, a.tip, W, H), areas)) drawTip(a, cache, dc, W, H);
    prepareNext(a, cache);
}

void prepareNext(const app& a, paintCache& cache) {
    if (!cache.ahead) return;
    // In high contrast every theme paints the system's colours: no picture to make.
    if (a.contrast.on) {
        cache.ahead->drop();
        return;
    }
    const int count = static_cast<int>(themes().size());
    const int i = (a.theme + 1) % count;
    const theme& next = themes()[static_cast<std::size_t>(i)];
    // The size the window takes for it (a scene's is taller) at the layout's dpi; where the
    // taller window needs another layout, the frame after the switch makes its own picture.
    const int w = a.s(clientWidthUnits);
    const int h = a.s(next.Scene ? sceneHeightUnits : clientHeightUnits);
    backgroundPicture picture = pictureOf(next, i, w, h, a.dpi);
    if (picture.key.empty() || picture.key == cache.patKey) return;  // nothing to make ahead
    cache.ahead->prepare(picture.key, w, h, std::move(picture.draw));
}

void drawTip(const app& a, paintCache& cache, surface& dc, int W, int H) {
    const tipLayout tip = layTip(a, cache, dc, a.tip, W, H);
    if (tip.lines.empty()) return;
    const handle f = tipFont(cache, dc);
    const int x = tip.box.L, y = tip.box.T, r = a.s(6);
    const int bw = tip.box.R - x, bh = tip.box.B - y;
    // One line centred in the box; wrapped lines left-aligned inside its padding, one row each.
    auto lines = [&](colorref colour) {
        if (tip.lines.size() == 1) {
            dc.drawText(tip.lines[0], x, y, x + bw, y + bh, f, colour, centredLine);
            return;
        }
        for (std::size_t i = 0; i < tip.lines.size(); ++i) {
            const int top = y + static_cast<int>(i) * tip.pitch;
            dc.drawText(tip.lines[i], x + a.s(8), top, x + bw - a.s(8), top + a.s(24), f, colour,
                        leftLine);
        }
    };
    if (a.contrast.on) {
        // The system's window colours, framed, without a shadow.
        const systemColors& c = a.contrast.colors;
        dc.fillRound(x, y, x + bw, y + bh, r, c.window, c.windowText);
        lines(c.windowText);
        return;
    }
    dc.fillRound(x + a.s(2), y + a.s(2), x + bw + a.s(2), y + bh + a.s(2), r, rgbHex(0x000000),
                 rgbHex(0x000000));
    dc.fillRound(x, y, x + bw, y + bh, r, rgbHex(0x2B2B2B), rgbHex(0x5A5A5A));
    lines(rgbHex(0xFFFFFF));
}

void drawGear(const app& a, surface& dc, int L, int T, int R, int B, colorref gear, colorref hole,
              int clearance) {
    polyPainter p(dc);
    const double cx = (L + R) / 2.0, cy = (T + B) / 2.0;
    // The teeth's tips, the gear's body and the hole: 8, 6 and 3 units, all three scaled down
    // together where the tips would come closer to the edge than the clearance.
    double tip = a.s(8), body = a.s(6), bore = a.s(3);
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
