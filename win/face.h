// Which installed font face the handwriting display font uses. Asks GDI once per candidate at
// start-up; draws nothing and keeps no font.
#pragma once

#include <string>
#include <vector>

namespace kalvora {

// The first candidate that the system really has (the face it picks for the name equals the
// name, ignoring letter case), spelled as in the list; "Segoe UI" when none is installed.
std::string resolveFace(const std::vector<std::string>& candidates);

}  // namespace kalvora
