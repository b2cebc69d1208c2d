#include "ui/look_choice.h"

#include "ui/contrast.h"

namespace kalvora {

const theme& lookChoice::look() const {
    return contrast.on ? contrastLook : themes()[static_cast<std::size_t>(theme)];
}

void lookChoice::useContrast(const contrastMode& mode) {
    contrast = mode;
    contrastLook = contrastTheme(contrast.colors);
}

}  // namespace kalvora
