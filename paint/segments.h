// The seven-segment display: the number drawn like the liquid-crystal display of a desk
// calculator, in a fixed row of right-aligned digit cells. Every cell shows its seven segments
// faintly and the segments of its character strongly, with points and commas between the cells
// and the minus sign in front of the number. Everything is scaled to the box it is given and
// filled through the anti-aliased painter, so no font is needed. What text to show, and in which
// colours, is the frame's decision.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/color.h"
#include "paint/surface.h"

namespace kalvora {

// One cell of the number: its character (a code point) and the separator after it, "." or ","
// (0 for none).
struct glyph {
    std::int32_t ch = 0;
    std::int32_t sep = 0;
};

// The display text split into cells: a leading "-" as the negative flag, every other character a
// glyph, and each "." or "," the separator of the glyph before it (a later one replaces an
// earlier; one before the first glyph is dropped).
struct segText {
    bool negative = false;
    std::vector<glyph> glyphs;
};
segText parseSegText(std::string_view text);

// The letters of the lit segments of a character (a top, b upper right, c lower right, d bottom,
// e lower left, f upper left, g middle), empty for a character that lights nothing.
std::string_view segTable(std::int32_t ch);

// The measures of the cells in a box, in pixels: n cells of width cw, digits Wd wide and Hd high
// with their top at y0, segments tk thick (h = tk / 2) with gaps gp between them.
struct segGeometry {
    int n = 0;
    double left = 0, cw = 0, Hd = 0, Wd = 0, tk = 0, h = 0, gp = 0, y0 = 0;
    // The left edge of the digit in cell k: centred in its cell.
    double x(int k) const { return left + k * cw + (cw - Wd) / 2; }
};
// m glyphs take m + 1 cells, but at least 13 and at most 21.
segGeometry segLayout(int left, int top, int right, int bottom, std::size_t glyphs);

// Draws the text (digits, "." between thousands, "," before decimals, an optional leading "-",
// or "HATA") in the box: every segment in the unlit colour, then the number in the lit one.
void drawSevenSeg(surface& dc, int left, int top, int right, int bottom, std::string_view text,
                  colorref lit, colorref unlit);

}  // namespace kalvora
