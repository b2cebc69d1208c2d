// The colour each text of the frame is drawn in, so that it stands out from what lies behind it
// by the ratios of contrast_ratio.h: the theme's own colour wherever that is enough, otherwise
// the nearest shade of it that is. A key's label and corner mark are measured against the face
// behind their glyphs in the relief drawn, up, under the pointer and down; each keeps one colour
// in every state, so where no colour stands out in all three the pressed face is let go, then
// the face under the pointer. The title and subtitle are measured against the top panel, the
// rate line against the background below the panel, or a pill behind it where no shade would
// do. The theme table is never changed; high contrast, painted in the system's colours, does
// not come here.
#pragma once

#include "core/color.h"
#include "core/keys.h"
#include "core/themes.h"

namespace kalvora {

// The label colour of button b with face colour `face` and theme label colour `label`, in a
// theme with or without gradients (`Grad`) and the relief `depth`.
// The labels of a kind have one colour: `label` when that reaches, behind the glyphs of every
// label of the kind, the ratio of that label's size; otherwise the nearest shade of it that
// reaches 4.5:1 against the whole face (or, where none does, behind the glyphs), so that "C"
// and "AC", or the digits and "000", never differ.
colorref keyLabelColor(colorref face, colorref label, const button& b, bool gradTheme,
                       keyRelief depth);

// The corner mark's colour, from the label colour drawn (keyLabelColor): the darker shade
// shade(label, -0.35) or the lighter shade(label, 0.45), whichever reaches 4.5:1 against the
// face behind the mark, measured by relative luminance. When both do, the one put first before
// these rules stays (the darker for a label above 0x808080 as a number, which is decided mostly
// by its blue); when neither does, the nearest shade of the label that does.
colorref keyMarkColor(colorref face, colorref label, const button& b, bool gradTheme,
                      keyRelief depth);

// The title ("KALVORA", HeaderText) and the subtitle (shade(title, -0.25) of the title's colour
// as drawn) on the panel.
colorref titleColor(const theme& t);
colorref subtitleColor(const theme& t);

// Whether a pill in Header2 lies behind the rate line: on a pattern or scene (a busy
// picture), and wherever no shade of Strip stands out from the background (the radial
// gradient of Deniz mavisi runs from dark to light blue along the line).
bool rateLinePill(const theme& t);
// The rate line's colour, on the pill or on the background.
colorref rateLineColor(const theme& t);

// The label's em height in 96-dpi pixels and weight (the painter's label fonts).
struct labelType {
    int size = 24;
    int weight = 600;
};
labelType keyLabelType(const button& b);

}  // namespace kalvora
