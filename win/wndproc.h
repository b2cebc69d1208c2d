// The window procedure of the main window: it decodes each message (virtual keys, UTF-16 units,
// signed 16-bit mouse halves, the keyboard's context-menu request, the keyboard cues, the
// keyboard focus, the rate task's 0x8001) into one call on the application record and decides
// nothing itself.
#pragma once

#include <windows.h>

#include <optional>

namespace kalvora {

struct app;
struct paintCache;
struct readyFrame;

// The record that the window procedure calls, the cache its frames are painted with and the frame
// painted before the window shows (for its first paint), in the Windows layer's one bound context
// (bound_context.h); set once before the window is created, cleared with two nulls (which unbinds
// the roll window too).
void bindApp(app* a, paintCache* frames, readyFrame* ready = nullptr);

LRESULT CALLBACK wndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Client coordinates of a mouse message: the low and high 16 bits of lParam, each signed, so a
// captured pointer left of or above the window gives negative values.
inline int mouseX(LPARAM lParam) {
    return static_cast<short>(static_cast<WORD>(static_cast<DWORD_PTR>(lParam) & 0xFFFF));
}
inline int mouseY(LPARAM lParam) {
    return static_cast<short>(static_cast<WORD>((static_cast<DWORD_PTR>(lParam) >> 16) & 0xFFFF));
}

// What a WM_CHANGEUISTATE or WM_UPDATEUISTATE says of the focus cues: shown (UIS_CLEAR with
// UISF_HIDEFOCUS), hidden (UIS_SET with it), or nothing when it concerns other cues or leaves
// the choice to the last input (UIS_INITIALIZE: the shell's cues change only by its own rules).
inline std::optional<bool> focusCuesOf(WPARAM wParam) {
    if (!(HIWORD(wParam) & UISF_HIDEFOCUS)) return std::nullopt;
    if (LOWORD(wParam) == UIS_CLEAR) return true;
    if (LOWORD(wParam) == UIS_SET) return false;
    return std::nullopt;
}

}  // namespace kalvora
