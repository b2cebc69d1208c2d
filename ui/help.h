// The text of the help box (F1, the "?" button): the version, the keyboard shortcuts, the
// currency keys, ORT and MU, and where the settings are kept. Lines joined by CR LF, no break
// after the last. kalvora-cli prints it too, so that the release's read-me lists the same
// shortcuts as the program.
#pragma once

#include <string>

namespace kalvora {

std::string HelpText();

}  // namespace kalvora
