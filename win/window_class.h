// The class of the main window: the window procedure, no double clicks (two quick clicks are two
// presses) and no background brush (painting covers every pixel). Kalvora.exe registers it with
// its icons and the arrow cursor; the Windows tests register it bare for message-only windows.
#pragma once

#include <windows.h>

namespace kalvora {

// Registers the class under the name for the module; true also when this module has it already.
// Icons and cursor may be null: the system's defaults then.
bool registerWindowClass(HINSTANCE module, const wchar_t* name, HICON bigIcon = nullptr,
                         HICON smallIcon = nullptr, HCURSOR cursor = nullptr);

}  // namespace kalvora
