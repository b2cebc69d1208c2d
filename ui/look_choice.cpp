/*
 * Turns stored settings into usable indexes and enum values; high contrast overrides the chosen
 * theme without changing it, so that theme returns once the mode is off.
 */
#include "ui/look_choice.h"

#include <algorithm>

#include "ui/contrast.h"

namespace kalvora {

// In high contrast the reference is to this object's own member, which the next useContrast
// overwrites.
const theme& lookChoice::look() const {
    return contrast.on ? contrastLook : themes()[static_cast<std::size_t>(theme)];
}

void lookChoice::useSettings(const Settings& settings) {
    // Index 0 if even this name is missing, so look never indexes with -1.
    theme = std::max(0, themeIndex("Koyu gri"));
    int stored = themeIndex(settings.Theme);
    if (stored != -1) theme = stored;

    // Only the exact stored name gives sharp keys; anything else, "keskin" included, is rounded.
    btnStyle =
        settings.Button == styleNames[code(keyStyle::sharp)] ? keyStyle::sharp : keyStyle::rounded;

    depth = keyRelief::normal;
    for (keyRelief relief : {keyRelief::flat, keyRelief::raised, keyRelief::normal})
        if (settings.Depth == depthNames[code(relief)]) depth = relief;

    // Range-checked before the cast: a number equal to the table's size already falls back.
    font_ = settings.Font >= 0 && settings.Font < static_cast<int>(fontNames.size())
                ? static_cast<displayFace>(settings.Font)
                : displayFace::segments;
}

void lookChoice::useContrast(const contrastMode& mode) {
    contrast = mode;
    contrastLook = contrastTheme(contrast.colors);
}

}  // namespace kalvora
