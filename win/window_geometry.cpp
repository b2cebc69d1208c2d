/*
 * Converts client sizes to window sizes and reads where a window and its monitor's work area lie.
 * fitClient relies on outerSize and then corrects by the size the window really got. workAreaAt
 * and placeOf share workOf, which falls back to the primary screen's full size.
 */
#include "win/window_geometry.h"

#include "win/dpi_win.h"

namespace kalvora {

windowSize outerSize(int clientW, int clientH, unsigned dpi) {
    using adjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const adjustFn adjustForDpi = reinterpret_cast<adjustFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT r{0, 0, clientW, clientH};
    if (!(dpi && adjustForDpi && adjustForDpi(&r, kWindowStyle, FALSE, 0, dpi))) {
        // Starts again from the client size, so nothing a failed first call left in r is counted.
        r = RECT{0, 0, clientW, clientH};
        AdjustWindowRectEx(&r, kWindowStyle, FALSE, 0);
    }
    // The frame pushes left and top below 0: a client 800 wide with borders of 8 runs from -8 to
    // 808, so 816.
    return {r.right - r.left, r.bottom - r.top};
}

POINT openingPoint() {
    return POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
}

namespace {

rect workOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info))
        return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

rect workAreaAt(POINT at) {
    return workOf(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST));
}

windowPlace placeOf(HWND hwnd) {
    windowPlace p;
    // Only a window on the desktop lies on a monitor (not a message-only one, as in tests).
    if (GetAncestor(hwnd, GA_PARENT) != GetDesktopWindow()) return p;
    RECT outer{}, client{};
    if (!GetWindowRect(hwnd, &outer) || !GetClientRect(hwnd, &client)) return p;
    p.outer = {outer.left, outer.top, outer.right, outer.bottom};
    // A client rectangle starts at (0, 0), so its right edge is its width.
    p.frameW = (outer.right - outer.left) - client.right;
    p.frameH = (outer.bottom - outer.top) - client.bottom;
    p.work = workOf(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
    return p;
}

// A null at leaves the window where it is and changes only its size.
void fitClient(HWND hwnd, const windowOrigin* at, int clientW, int clientH) {
    const windowSize outer = outerSize(clientW, clientH, windowDpi(hwnd));
    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(hwnd, nullptr, at ? at->X : 0, at ? at->Y : 0, outer.W, outer.H,
                 at ? keep : keep | SWP_NOMOVE);
    RECT client{};
    if (!GetClientRect(hwnd, &client)) return;
    // If 600 was asked for and the client is 580 high, dh is 20 and the window grows by that much.
    const int dw = clientW - client.right, dh = clientH - client.bottom;
    if (dw != 0 || dh != 0)
        SetWindowPos(hwnd, nullptr, 0, 0, outer.W + dw, outer.H + dh, keep | SWP_NOMOVE);
}

}  // namespace kalvora
