// A model of where a line of text puts its ink, for tests that check that texts stay in their
// boxes and clear of each other: not any real font's outlines, but a humanist sans of Segoe UI's
// proportions written down glyph by glyph. Each character has an advance width and an ink band
// above or below the baseline, in em; a weight of 600 widens every advance by 4 %, 700 and more
// by 7 %. A line's cell is 1.33 em high with the baseline 1.08 em below its top (Segoe UI's
// ascent and descent), and it is placed in its box as the system's single-line text drawing
// places it: centred with halves rounded toward zero, or against the right or left edge.
// Horizontally the ink is taken as the whole advance of the characters from the first to the
// last one that has ink, which is never narrower than real glyphs. A character the table lacks
// is 0.6 em wide and inks the whole cell.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/rect.h"

namespace kalvora {

struct glyphModel {
    double advance;    // em
    double low, high;  // the ink band: its lowest and highest point, em above the baseline
    bool ink = true;
};

// The next code point of UTF-8 text at i, which moves past it (a bad byte counts as U+FFFD).
inline char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(n);
    return cp;
}

inline glyphModel glyphOf(char32_t c) {
    constexpr double cap = 0.70, x = 0.50, asc = 0.74, accent = 0.92, dot = 0.72, desc = -0.24;
    if (c == U' ') return {0.27, 0, 0, false};
    if (c >= U'0' && c <= U'9') return {0.56, 0, cap};
    // Capitals; the ones with a tail, a cedilla or a mark above reach further.
    static const double caps[26] = {.66, .60, .65, .74, .53, .51, .72, .75, .27,
                                    .38, .60, .49, .93, .79, .79, .58, .79, .62,
                                    .55, .56, .73, .64, .97, .61, .57, .60};
    if (c >= U'A' && c <= U'Z') return {caps[c - U'A'], c == U'Q' ? -0.2 : 0, cap};
    static const double smalls[26] = {.52, .59, .46, .59, .53, .32, .59, .57, .24,
                                      .24, .49, .24, .87, .57, .59, .59, .59, .35,
                                      .43, .34, .57, .48, .73, .46, .48, .45};
    if (c >= U'a' && c <= U'z') {
        const char l = static_cast<char>(c);
        const double high = std::string_view("bdfhkl").find(l) != std::string_view::npos ? asc
                            : l == 't'                                                   ? 0.62
                            : l == 'i' || l == 'j'                                       ? dot
                                                                                         : x;
        const double low = std::string_view("gjpqy").find(l) != std::string_view::npos ? desc : 0;
        return {smalls[c - U'a'], low, high};
    }
    switch (c) {
        case U'Ç':
            return {0.65, desc, cap};
        case U'Ş':
            return {0.55, desc, cap};
        case U'Ğ':
            return {0.72, 0, accent};
        case U'İ':
            return {0.27, 0, accent};
        case U'Ö':
            return {0.79, 0, accent};
        case U'Ü':
            return {0.73, 0, accent};
        case U'ç':
            return {0.46, desc, x};
        case U'ş':
            return {0.43, desc, x};
        case U'ğ':
            return {0.59, desc, dot};
        case U'ı':
            return {0.24, 0, x};
        case U'ö':
            return {0.59, 0, dot};
        case U'ü':
            return {0.57, 0, dot};
        case U'â':
            return {0.52, 0, dot};
        case U',':
            return {0.22, -0.16, 0.12};
        case U'.':
            return {0.22, 0, 0.12};
        case U':':
            return {0.22, 0, x};
        case U';':
            return {0.22, -0.16, x};
        case U'!':
            return {0.28, 0, dot};
        case U'?':
            return {0.43, 0, dot};
        case U'\'':
            return {0.20, 0.48, dot};
        case U'(':
        case U')':
        case U'[':
        case U']':
        case U'|':
            return {0.30, -0.22, 0.76};
        case U'/':
        case U'\\':
            return {0.39, -0.14, asc};
        case U'-':
            return {0.39, 0.23, 0.31};
        case U'+':
        case U'−':
        case U'×':
        case U'÷':
        case U'<':
        case U'>':
            return {0.70, 0.08, 0.58};
        case U'=':
            return {0.70, 0.17, 0.45};
        case U'*':
            return {0.43, 0.36, asc};
        case U'%':
            return {0.81, -0.01, dot};
        case U'^':
            return {0.70, 0.34, cap};
        case U'&':
            return {0.80, 0, dot};
        case U'√':
            return {0.68, -0.10, 0.82};
        case U'►':
            return {0.80, 0.06, 0.62};
        case U'⌫':
            return {1.00, 0.04, 0.66};
        case U'⇧':
            return {0.80, 0, cap};
        case U'↻':
            return {0.80, -0.04, dot};
        case U'→':
            return {0.90, 0.12, 0.55};
        case U'·':
            return {0.22, 0.22, 0.35};
        case U'…':
            return {0.80, 0, 0.12};
        case U'₺':
            return {0.56, 0, cap};
    }
    return {0.60, -0.25, 1.08};
}

inline double weightFactor(int weight) {
    return weight >= 700 ? 1.07 : weight >= 600 ? 1.04 : 1.0;
}

// The advance of the text at an em of em pixels, in whole pixels (rounded up).
inline int modelWidth(std::string_view text, int em, int weight) {
    double w = 0;
    for (std::size_t i = 0; i < text.size();)
        w += glyphOf(nextCodePoint(text, i)).advance;
    return static_cast<int>(std::ceil(w * em * weightFactor(weight) - 1e-9));
}

// The ink of a single line drawn in the box with the flags of the surface (centred, right or
// left; vertically centred), unclipped; an empty rectangle when nothing has ink.
inline rect modelInk(std::string_view text, const rect& box, int em, int weight, unsigned flags) {
    constexpr unsigned center = 0x1, right = 0x2;
    const int width = modelWidth(text, em, weight);
    const int cell = static_cast<int>(std::lround(1.33 * em));
    const int ascent = static_cast<int>(std::lround(1.08 * em));
    const int x0 = flags & center  ? (box.L + box.R - width) / 2
                   : flags & right ? box.R - width
                                   : box.L;
    const int baseline = (box.T + box.B - cell) / 2 + ascent;
    const double scale = em * weightFactor(weight);
    double at = x0, left = 1e9, rightEdge = -1e9, top = 1e9, bottom = -1e9;
    for (std::size_t i = 0; i < text.size();) {
        const glyphModel g = glyphOf(nextCodePoint(text, i));
        if (g.ink) {
            left = std::min(left, at);
            rightEdge = std::max(rightEdge, at + g.advance * scale);
            top = std::min(top, baseline - g.high * em);
            bottom = std::max(bottom, baseline - g.low * em);
        }
        at += g.advance * scale;
    }
    if (left > rightEdge) return {};
    return {static_cast<std::int32_t>(std::floor(left)), static_cast<std::int32_t>(std::floor(top)),
            static_cast<std::int32_t>(std::ceil(rightEdge)),
            static_cast<std::int32_t>(std::ceil(bottom))};
}

}  // namespace kalvora
