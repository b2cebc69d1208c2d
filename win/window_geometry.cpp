/*
 * Turns a wanted client size into an outer window size and applies it to a live window. fitClient
 * takes its first size from outerSize at the window's dpi, then measures the real client area and
 * resizes at most once more.
 */
#include "window_geometry.h"

#include "dpi_win.h"

namespace kalvora {

windowSize outerSize(int clientW, int clientH, unsigned dpi) {
    using adjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const adjustFn adjustForDpi = reinterpret_cast<adjustFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT r{0, 0, clientW, clientH};
    if (!(dpi && adjustForDpi && adjustForDpi(&r, kWindowStyle, FALSE, 0, dpi))) {
        // Starts again from the client size, since a failed call may have left r changed.
        r = RECT{0, 0, clientW, clientH};
        AdjustWindowRectEx(&r, kWindowStyle, FALSE, 0);
    }
    return {r.right - r.left, r.bottom - r.top};
}

windowOrigin centredOrigin(int screenW, int screenH, int w, int h) {
    windowOrigin o{(screenW - w) / 2, (screenH - h) / 2};
    if (o.Y < 0) o.Y = 0;
    return o;
}

void fitClient(HWND hwnd, const windowOrigin* at, int clientW, int clientH) {
    const windowSize outer = outerSize(clientW, clientH, windowDpi(hwnd));
    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(hwnd, nullptr, at ? at->X : 0, at ? at->Y : 0, outer.W, outer.H,
                 at ? keep : keep | SWP_NOMOVE);
    RECT client{};
    if (!GetClientRect(hwnd, &client)) return;
    // GetClientRect puts left and top at 0, so right and bottom are the size: 600 wanted and 596
    // measured gives dh = 4, added to the outer height.
    const int dw = clientW - client.right, dh = clientH - client.bottom;
    if (dw != 0 || dh != 0)
        SetWindowPos(hwnd, nullptr, 0, 0, outer.W + dw, outer.H + dh, keep | SWP_NOMOVE);
}

}  // namespace kalvora
