// High contrast: while the system's high-contrast mode is on, the window is painted in the
// system's colours instead of the chosen theme, flat (no pattern, scene, gradient or radial
// background). The theme itself is neither changed nor saved, so it returns when the mode ends.
#pragma once

#include "core/themes.h"
#include "ui/platform.h"

namespace kalvora {

// The theme record that painting uses in high contrast: window colour behind everything and on
// the display, window text for the title, the display's frame and digits, the texts and the
// rate line; button face and button text for every key, whatever its kind; every flag off.
theme contrastTheme(const systemColors& c);

}  // namespace kalvora
