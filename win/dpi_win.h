// What Kalvora asks Windows about dpi, each newer function looked up by name so that the exe
// starts on every Windows it supports and imports nothing beyond what all of them have: making
// the process dpi-aware at start-up (for systems that ignore the manifest's declaration), the dpi
// of the monitor the window opens on, the window's own dpi, system metrics at a dpi, and the
// window message of a change of dpi, decoded for the application record. It decides nothing
// about what a change of dpi does; the record does.
#pragma once

#include <windows.h>

#include <optional>

namespace kalvora {

struct app;

// The three ways to declare dpi awareness, newest first, as functions of the system (or of a
// test); a null entry is a way the system does not offer.
struct dpiAwareApi {
    BOOL(WINAPI* setContext)(HANDLE context) = nullptr;      // SetProcessDpiAwarenessContext
    HRESULT(WINAPI* setAwareness)(int awareness) = nullptr;  // SetProcessDpiAwareness (shcore)
    BOOL(WINAPI* setAware)() = nullptr;                      // SetProcessDPIAware
};

// The system's own functions, from user32 and shcore (loaded from the system folder by name).
dpiAwareApi systemDpiAwareApi();

// What the start-up declaration ended with.
enum class dpiAwareness {
    perMonitorV2,
    perMonitor,
    system,
    alreadySet,  // the awareness was set before (by the manifest): nothing changed
    unaware,     // every way failed or is missing
};

// Per-monitor version 2, else per-monitor version 1, else system awareness: the first way that
// succeeds ends the chain, and so does one that answers "access denied", which says the
// awareness was set already (by the manifest) and can no longer change.
dpiAwareness makeDpiAware(const dpiAwareApi& api);

// The effective dpi of the monitor around the screen point, from GetDpiForMonitor (shcore);
// 0 where the system cannot tell.
unsigned monitorDpi(POINT at);

// The dpi the window will open with, before it exists: that of the monitor holding the centre
// of the primary screen, where it opens; else the screen's pixels per logical inch. Within
// 96 … 480 (dpi.h).
double startupDpi();

// The window's own dpi (GetDpiForWindow); 0 where the system cannot tell.
unsigned windowDpi(HWND hwnd);

// GetSystemMetricsForDpi where the system has it, else the metric at the system's dpi.
int metricForDpi(int index, unsigned dpi);

// The outer rectangle that WM_DPICHANGED's lParam points to, read without trusting the pointer
// (any program can send the message), and only when it makes sense: a positive size within the
// range of window coordinates, on some monitor. Nothing otherwise.
std::optional<RECT> suggestedRect(LPARAM lParam);

// The window's icon at size × size pixels: the icon resource, else a painted one; each size is
// made once for the run.
HICON windowIcon(int size);

// WM_DPICHANGED: the new dpi (the low word of wParam; both halves are equal), within 96 … 480,
// and the outer rectangle the system suggests (suggestedRect; without one the window keeps its
// top-left corner). The window's icons are set again at the sizes of the new dpi, then the
// record handles the rest.
void onDpiChanged(HWND hwnd, app& a, WPARAM wParam, LPARAM lParam);

}  // namespace kalvora
