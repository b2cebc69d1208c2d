// The painted substitute icon as a Windows icon: the picture and mask of icon.h drawn into a
// colour bitmap and a monochrome mask, joined by the system into an icon. Start-up asks for it
// only where the icon resource could not be loaded.
#pragma once

#include <windows.h>

namespace kalvora {

// An icon of size × size pixels; null when the system could not make it.
HICON makeIcon(int size);

}  // namespace kalvora
