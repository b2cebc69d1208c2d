// What the main window shows, as one value: the look (theme and its colours, high contrast, key
// style, relief, display face), the dpi and client size, the display's rows and the rate line,
// each key as drawn (its face from the key table, under the pointer or down, whether it can act),
// the tooltip shown, the focus ring and the reader's focus. Built from the application record in
// one go; painting, the repaint areas and the reader's nodes all read this value and nothing else,
// and the Windows side keeps the last one to tell what changed.
#pragma once

#include <string>
#include <vector>

#include "core/decimals.h"
#include "core/keys.h"
#include "core/themes.h"
#include "ui/platform.h"

namespace kalvora {

struct app;

// Client width and the two client heights, in 96-dpi units.
constexpr int clientWidthUnits = 500;
constexpr int clientHeightUnits = 614;
constexpr int sceneHeightUnits = 680;

// One key as the frame draws it.
struct keyView {
    button key;                // label, corner mark, kind and face in device pixels
    bool hover = false;        // under the pointer
    bool down = false;         // held under the pointer, or flashed by a keyboard command
    bool unavailable = false;  // would do nothing now (accessibility.h says when)
};

struct windowView {
    // The look: a change of any of these concerns the whole window. None of the codes at
    // first, so that a view made by default differs from any real one.
    int theme = -1;       // index into themes()
    kalvora::theme look;  // the colours painted: the theme's, or the system's in high contrast
    contrastMode contrast;
    displayFace font_ = static_cast<displayFace>(-1);
    keyStyle btnStyle = static_cast<keyStyle>(-1);
    keyRelief depth = static_cast<keyRelief>(-1);
    std::string handFace;  // the handwriting face the display uses in that font
    double dpi = 0;
    int width = 0, height = 0;  // the client area in device pixels

    // The display's rows and the rate line.
    bool memory = false, grandTotal = false, error = false;  // the M, GT and E indicators
    decimalMode decimals = decimalMode::free;
    roundingMode rounding = roundingMode::half;
    std::string mode;  // the decimals and rounding indicator (modeMark), empty when automatic
    std::string tape, number, status, rate;

    std::vector<keyView> keys;  // in key-table order
    int tip = -1;               // the key whose tooltip shows
    int ring = -1;              // the key drawn with the focus ring (focus.h)
    int focus = -1;             // the focused key while the keyboard cues show it, else -1

    int s(double units) const;  // 96-dpi units to device pixels at dpi
};

// The view of the record as it is now; the rates are read once, under the refresher's lock.
windowView viewOf(const app& a);

}  // namespace kalvora
