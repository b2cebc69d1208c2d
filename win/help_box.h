// The help box: the system's message box where it fits the work area of the owner's monitor
// (moved into it when the system placed it partly outside), else a box of the program's own with
// the same caption and text in a read-only text field that scrolls, sized to the work area, and
// one "Tamam" button. Both are modal, close with Enter, Esc and the button, and are dialogs that
// screen readers read as such.
#pragma once

#include <windows.h>

#include <string>

namespace kalvora {

// Shows the text (lines joined by CR LF) with the caption and an information icon; returns when
// the box is closed.
void showTextBox(HWND owner, const std::wstring& text, const std::wstring& caption);

// The program's own box alone (what showTextBox falls back on), for the tests.
void showOwnTextBox(HWND owner, const std::wstring& text, const std::wstring& caption);

}  // namespace kalvora
