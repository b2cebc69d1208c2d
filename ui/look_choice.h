// The look the user chose and the system imposes: the theme, the display font, the key style and
// relief, the handwriting face the system has, and high contrast with the colours painted in it.
// The application record holds it as `looks`; saving a choice and repainting after it are the
// record's (commands.cpp).
#pragma once

#include <string>

#include "core/keys.h"
#include "core/settings.h"
#include "core/themes.h"
#include "ui/platform.h"

namespace kalvora {

struct lookChoice {
    int theme = 0;  // index into themes()
    displayFace font_ = displayFace::segments;
    keyStyle btnStyle = keyStyle::sharp;  // rounded from start-up on, unless the file says sharp
    keyRelief depth = keyRelief::flat;    // normal from start-up on, unless the file says other
    // The system's high-contrast mode as last read, and the look painting takes from it.
    contrastMode contrast;
    kalvora::theme contrastLook;  // kalvora:: as the field theme above is an index

    // The choices the settings hold: their theme ("Koyu gri" for a name of no theme),
    // key style (sharp only for the exact stored name), relief (normal for an unknown one) and
    // display font (seven segments for a number outside the table).
    void useSettings(const Settings& settings);
    // The colours painting uses: the current theme, or the system's in high contrast.
    const kalvora::theme& look() const;
    // The system's high-contrast mode, as read: the colours painted while it is on.
    void useContrast(const contrastMode& mode);
    // The handwriting face the display uses in that font (the first the system has of a list,
    // asked at start-up by the Windows side).
    void useHandFace(std::string face) { hand = std::move(face); }
    const std::string& handFace() const { return hand; }

  private:
    std::string hand;
};

}  // namespace kalvora
