#include "paint/text_colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "core/contrast_ratio.h"
#include "paint/key_face.h"

namespace kalvora {

namespace {

// Where the painter puts things, in 96-dpi units: the window is always 500 × 614 (a scene,
// 680 high, always has a pill behind the rate line), the panel spans rows 8 to 212, the title
// box rows 18 to 38, the subtitle's 38 to 54, the rate line's 212 to 232 from column 18 to 482.
constexpr double clientW = 500, clientH = 614;
constexpr double panelTop = 8, panelBottom = 212;
constexpr double rateLeft = 18, rateRight = 482;

// The rows a single line of text of em height `em`, vertically centred in the box from `top`
// to `bottom`, puts its glyphs on: one em, its top rounded down as the centring does.
struct rows {
    double from, to;
};
rows glyphRows(int top, int bottom, int em) {
    const int from = top + (bottom - top - em) / 2;
    return {double(from), double(from + em)};
}

// The states of a key a text is measured in, from the strictest: up, under the pointer and
// down; up and under the pointer; up alone. A label keeps one colour in every state, so where
// no colour stands out from the face in all three, the pressed face (shown while the button is
// held, or for a moment after a key) is let go first, then the face under the pointer.
constexpr int stateSets[] = {3, 2, 1};

// Every colour a key face of colour g shows over the band of rows `from` to `to` (shares of
// its height) in the first `states` of its states, in the relief as the painter draws it.
backdrop keyFaces(colorref g, bool gradTheme, keyRelief depth, bool header, double from, double to,
                  int states) {
    backdrop b;
    for (int state = 0; state < states; ++state) {
        const bool hover = state == 1, down = state == 2;
        const faceFill fill = topFace(faceColour(g, hover, down), depth, gradTheme, header, down);
        if (fill.gradient)
            b.addGradient(fill.top, fill.bottom, from, to);
        else
            b.add(fill.top);
    }
    return b;
}

// The share of its height at which a row of the face lies, kept inside the face.
double share(double row, double height) {
    return std::clamp(row / height, 0.0, 1.0);
}

// The panel behind the rows.
backdrop panelRows(const theme& t, rows r) {
    backdrop b;
    if (t.Pattern != themePattern::none || t.Radial || t.Grad) {
        const double h = panelBottom - panelTop;
        b.addGradient(t.Header, t.Header2, share(r.from - panelTop, h), share(r.to - panelTop, h));
    } else {
        b.add(t.Header);
    }
    return b;
}

// The background under the rate line, without a pill.
backdrop rateBackground(const theme& t) {
    const rows r = glyphRows(212, 232, 11);
    backdrop b;
    if (t.Radial) {
        // Body2 at the centre to Body on an ellipse 22 % larger than the window on each side:
        // the share of the way out is the elliptic distance from the centre.
        const double cx = clientW / 2, cy = clientH / 2;
        const double a = cx + 0.22 * clientW, e = cy + 0.22 * clientH;
        auto way = [&](double x, double y) {
            return std::min(1.0, std::hypot((x - cx) / a, (y - cy) / e));
        };
        const double nearY = std::clamp(cy, r.from, r.to);
        double far = 0;
        for (double x : {rateLeft, rateRight})
            for (double y : {r.from, r.to})
                far = std::max(far, way(x, y));
        b.addGradient(t.Body2, t.Body, way(cx, nearY), far);
    } else if (t.Grad) {
        // The gradient overshoots the window by a pixel on every side.
        b.addGradient(t.Body, t.Body2, share(r.from + 1, clientH + 2),
                      share(r.to + 1, clientH + 2));
    } else {
        b.add(t.Body);
    }
    return b;
}

// The colours follow from a few numbers and are asked for on every frame, but the search for a
// shade is not free: they are remembered, by what they are computed from (what is asked for
// first). The faces, labels and reliefs are few; the memory is emptied should it grow large.
using inputs = std::array<std::uint32_t, 8>;

template <class Compute>
colorref remembered(const inputs& from, Compute compute) {
    static std::mutex mu;
    static std::map<inputs, colorref> known;
    {
        std::lock_guard<std::mutex> lock(mu);
        auto it = known.find(from);
        if (it != known.end()) return it->second;
    }
    const colorref c = compute();
    std::lock_guard<std::mutex> lock(mu);
    if (known.size() > 4096) known.clear();
    known.emplace(from, c);
    return c;
}

// What is asked for, the first of the inputs: plain numbers, to sit beside the colours.
namespace asked {
constexpr std::uint32_t label = 0, mark = 1, title = 2, subtitle = 3, pill = 4, rate = 5;
}

std::uint32_t backgroundFlags(const theme& t) {
    return (t.Pattern != themePattern::none ? 1u : 0u) | (t.Radial ? 2u : 0u) | (t.Grad ? 4u : 0u);
}

}  // namespace

labelType keyLabelType(const button& b) {
    labelType l;
    if (b.Kind == keyKind::function) l.size = 16;
    if (b.Kind == keyKind::currency) l = {14, 700};
    if (b.Kind == keyKind::header) l = {11, 700};
    if (b.ID == "000" || b.ID == "mu" || b.ID == "ac" || b.ID == "sign") l.size = 20;
    if (b.ID == "*" || b.ID == "+" || b.ID == "-" || b.ID == "/" || b.ID == "=") l = {34, 600};
    return l;
}

namespace {

// The keys of a kind as the key table has them (a kind outside the table paints as 1).
const std::vector<button>& keysOfKind(keyKind kind) {
    constexpr int kinds = code(keyKind::header) + 1;
    static const std::vector<std::vector<button>> byKind = [] {
        std::vector<button> table;
        buildButtons(table);
        std::vector<std::vector<button>> out(kinds);
        for (const button& b : table)
            if (code(b.Kind) >= 0 && code(b.Kind) < kinds)
                out[static_cast<std::size_t>(code(b.Kind))].push_back(b);
        return out;
    }();
    const int k = code(kind) >= 0 && code(kind) < kinds ? code(kind) : code(keyKind::operation);
    return byKind[static_cast<std::size_t>(k)];
}

colorref findLabelColor(colorref face, colorref label, keyKind kind, bool gradTheme,
                        keyRelief depth) {
    const bool header = kind == keyKind::header;
    for (int states : stateSets) {
        // The theme's colour stays when it stands out enough behind every label of the kind,
        // each at the ratio of its size.
        bool stays = true;
        backdrop glyphs;  // what lies behind the glyphs of every label of the kind
        for (const button& b : keysOfKind(kind)) {
            const labelType type = keyLabelType(b);
            const rows r = glyphRows(0, b.H, type.size);
            const backdrop behind = keyFaces(face, gradTheme, depth, header, share(r.from, b.H),
                                             share(r.to, b.H), states);
            stays = stays && worstContrast(label, behind) >= neededContrast(type.size, type.weight);
            glyphs.low = std::min(glyphs.low, behind.low);
            glyphs.high = std::max(glyphs.high, behind.high);
        }
        if (stays) return label;
        // Otherwise every label of the kind takes one colour, the shade that stands out from
        // the whole face at the normal ratio, or else from what lies behind the glyphs.
        const backdrop whole = keyFaces(face, gradTheme, depth, header, 0, 1, states);
        for (const backdrop* behind : {&whole, static_cast<const backdrop*>(&glyphs)}) {
            const colorref c = nearestPassingShade(label, *behind, kNormalTextContrast);
            if (worstContrast(c, *behind) >= kNormalTextContrast) return c;
        }
        if (states == 1) return nearestPassingShade(label, glyphs, kNormalTextContrast);
    }
    return label;
}

colorref findMarkColor(colorref face, colorref label, const button& b, bool gradTheme,
                       keyRelief depth) {
    // The mark's box runs from 15 to 2 units above the face's bottom; its font is 9 high.
    const rows r = glyphRows(b.H - 15, b.H - 2, 9);
    const double from = share(r.from, b.H), to = share(r.to, b.H);
    const colorref darker = shade(label, -0.35), lighter = shade(label, 0.45);
    const colorref first = label > 0x808080 ? darker : lighter;
    const colorref second = label > 0x808080 ? lighter : darker;
    for (int states : stateSets) {
        const backdrop behind =
            keyFaces(face, gradTheme, depth, b.Kind == keyKind::header, from, to, states);
        for (colorref c : {first, second, nearestPassingShade(label, behind, kNormalTextContrast)})
            if (worstContrast(c, behind) >= kNormalTextContrast) return c;
    }
    return nearestPassingShade(
        label, keyFaces(face, gradTheme, depth, b.Kind == keyKind::header, from, to, 1),
        kNormalTextContrast);
}

// What a key's label or mark colour is remembered by: the question, the face and label colours,
// the key's kind, the gradient, the relief and, for a mark (which stands at the face's bottom),
// the key's height.
inputs keyInputs(std::uint32_t what, colorref face, colorref label, const button& b, bool gradTheme,
                 keyRelief depth) {
    return {what,
            face,
            label,
            std::uint32_t(code(b.Kind)),
            gradTheme,
            std::uint32_t(code(depth)),
            what == asked::mark ? std::uint32_t(b.H) : 0,
            0};
}

}  // namespace

colorref keyLabelColor(colorref face, colorref label, const button& b, bool gradTheme,
                       keyRelief depth) {
    return remembered(keyInputs(asked::label, face, label, b, gradTheme, depth),
                      [&] { return findLabelColor(face, label, b.Kind, gradTheme, depth); });
}

colorref keyMarkColor(colorref face, colorref label, const button& b, bool gradTheme,
                      keyRelief depth) {
    return remembered(keyInputs(asked::mark, face, label, b, gradTheme, depth),
                      [&] { return findMarkColor(face, label, b, gradTheme, depth); });
}

colorref titleColor(const theme& t) {
    const inputs from = {
        asked::title, t.HeaderText, t.Header, t.Header2, backgroundFlags(t), 0, 0, 0};
    return remembered(from, [&] {
        return nearestPassingShade(t.HeaderText, panelRows(t, glyphRows(18, 38, 15)),
                                   kNormalTextContrast);
    });
}

colorref subtitleColor(const theme& t) {
    const inputs from = {
        asked::subtitle, t.HeaderText, t.Header, t.Header2, backgroundFlags(t), 0, 0, 0};
    return remembered(from, [&] {
        // A shade of the title as drawn, so that a title that had to change takes its subtitle
        // along rather than leaving it to go the other way.
        return nearestPassingShade(shade(titleColor(t), -0.25), panelRows(t, glyphRows(38, 54, 9)),
                                   kNormalTextContrast);
    });
}

bool rateLinePill(const theme& t) {
    if (t.Pattern != themePattern::none) return true;
    const inputs from = {asked::pill, t.Strip, t.Body, t.Body2, backgroundFlags(t), 0, 0, 0};
    return remembered(from, [&] {
               const backdrop behind = rateBackground(t);
               const colorref c = nearestPassingShade(t.Strip, behind, kNormalTextContrast);
               return worstContrast(c, behind) < kNormalTextContrast ? 1u : 0u;
           }) != 0;
}

colorref rateLineColor(const theme& t) {
    const bool onPill = rateLinePill(t);
    const inputs from = {asked::rate,        t.Strip, t.Body, t.Body2, t.Header2,
                         backgroundFlags(t), onPill,  0};
    return remembered(from, [&] {
        backdrop behind;
        if (onPill)
            behind.add(t.Header2);
        else
            behind = rateBackground(t);
        return nearestPassingShade(t.Strip, behind, kNormalTextContrast);
    });
}

}  // namespace kalvora
