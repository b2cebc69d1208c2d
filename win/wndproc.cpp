#include "win/wndproc.h"

#include "ui/app.h"
#include "win/accessible_win.h"
#include "win/bound_context.h"
#include "win/dpi_win.h"
#include "win/platform_win.h"
#include "win/ready_frame.h"
#include "win/surface_gdi.h"

namespace kalvora {

namespace {

LRESULT handleMessage(HWND hwnd, app& a, paintCache& frames, UINT message, WPARAM wParam,
                      LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            a.onClosing();  // a save still waiting is written before the process ends
            PostQuitMessage(0);
            return 0;
        case WM_ENDSESSION:
            if (wParam) a.onClosing();  // the session ends: the process goes without WM_DESTROY
            return 0;
        case WM_PAINT:
            onPaint(hwnd, viewOf(a), frames, bound().ready);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painting covers every pixel
        case WM_KEYDOWN:
            // Bit 30: the key was already down, so this is the keyboard's repeat.
            if (a.onKeyDown(static_cast<unsigned>(wParam), (lParam & (1 << 30)) != 0)) return 0;
            break;
        case WM_KEYUP:
            if (a.onKeyUp(static_cast<unsigned>(wParam))) return 0;
            break;
        case WM_CONTEXTMENU:
            // From the keyboard (the Menu key, Shift+F10) the point is (-1, -1); a right click
            // keeps its default processing.
            if (mouseX(lParam) == -1 && mouseY(lParam) == -1) {
                a.onMenuKey();
                return 0;
            }
            break;
        case WM_CHANGEUISTATE:
        case WM_UPDATEUISTATE:
            // A top-level window gets the request itself: the cues change here, and the default
            // processing keeps the system's record of them.
            if (const std::optional<bool> shown = focusCuesOf(wParam)) a.onFocusCues(*shown);
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            a.onWindowFocus(message == WM_SETFOCUS);
            break;
        case WM_CHAR:
            a.onChar(static_cast<unsigned>(wParam & 0xFFFF));
            return 0;
        case WM_TIMER:
            a.onTimer(static_cast<int>(wParam));
            return 0;
        case WM_MOUSEMOVE:
            a.onMouseMove(mouseX(lParam), mouseY(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            a.onLButtonDown(mouseX(lParam), mouseY(lParam));
            return 0;
        case WM_LBUTTONUP:
            a.onLButtonUp(mouseX(lParam), mouseY(lParam));
            return 0;
        case WM_MOUSELEAVE:
            a.onMouseLeave();
            return 0;
        case WM_DPICHANGED:
            onDpiChanged(hwnd, a, wParam, lParam);
            return 0;
        case WM_SETTINGCHANGE:
            // The task bar moved or grew: the window may need another layout or place.
            if (wParam == SPI_SETWORKAREA) a.onWorkAreaChanged();
            a.onSystemColors();  // high contrast on or off, or other system colours
            return 0;
        case WM_SYSCOLORCHANGE:
            a.onSystemColors();
            return 0;
        case WM_DISPLAYCHANGE:
            a.onWorkAreaChanged();  // another resolution: another work area
            return 0;
        case WM_DEVICECHANGE:
            // A device came or went: perhaps the sound's.
            if (bound().sys) bound().sys->findSoundOutput();
            return TRUE;
        case ratesReportedMessage:
            a.onRatesReported(wParam == 1, lParam == 1);
            return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

boundContext& bound() {
    static boundContext context;
    return context;
}

void bindApp(app* a, paintCache* frames, readyFrame* ready) {
    bound().a = a;
    bound().frames = frames;
    bound().ready = ready;
    if (!a) bound().sys = nullptr;
}

LRESULT CALLBACK wndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const boundContext& b = bound();
    if (!b.a || !b.frames) return DefWindowProcW(hwnd, message, wParam, lParam);
    app& a = *b.a;
    // Screen readers: their requests first, then the events for what the message changed.
    LRESULT result = 0;
    if (!accessibleMessage(hwnd, a, message, wParam, lParam, result))
        result = handleMessage(hwnd, a, *b.frames, message, wParam, lParam);
    accessibleAfterMessage(hwnd, a, message);
    // The window is on the screen and its caption drawn active: the ready frame goes into it at
    // once (the paint message's end hands it to the screen), rather than after the rest of the
    // activation.
    if (message == WM_NCACTIVATE && wParam && b.ready && b.ready->early && b.ready->bitmap)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}

}  // namespace kalvora
