/*
 * Looks up the newer dpi functions of user32 and shcore at run time and falls back step by step
 * where one is missing. A failed lookup becomes a null pointer, which each caller turns into the
 * next older way, a 0 or the plain system metric. The awareness has to be declared before
 * startupDpi asks for a dpi, because Windows reports 96 to a process that is unaware. Later
 * changes arrive through onDpiChanged, which renews the icons and hands the dpi and the window
 * corner to the application record.
 */
#include "dpi_win.h"

#include <map>

#include "app.h"

namespace kalvora {

namespace {

// A function of a system library by name; null when the library or the function is missing.
template <typename F>
F proc(HMODULE module, const char* name) {
    // The cast checks nothing: F must match the function's real signature and calling convention.
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

HMODULE user32() {
    // Takes no reference on the module, so there is nothing to free.
    return GetModuleHandleW(L"user32.dll");
}

// shcore.dll (Windows 8.1 on), from the system folder only, kept for the run.
HMODULE shcore() {
    // Loaded once; a failed load is kept as null too and not tried again.
    static const HMODULE module =
        LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module;
}

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 and PROCESS_PER_MONITOR_DPI_AWARE.
const HANDLE perMonitorV2Context = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
constexpr int perMonitorAwareness = 2;
constexpr int effectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

dpiAwareApi systemDpiAwareApi() {
    dpiAwareApi api;
    api.setContext = proc<BOOL(WINAPI*)(HANDLE)>(user32(), "SetProcessDpiAwarenessContext");
    api.setAwareness = proc<HRESULT(WINAPI*)(int)>(shcore(), "SetProcessDpiAwareness");
    api.setAware = proc<BOOL(WINAPI*)()>(user32(), "SetProcessDPIAware");
    return api;
}

dpiAwareness makeDpiAware(const dpiAwareApi& api) {
    if (api.setContext) {
        // Clears an older error code, so that an access denied read below can only come from this
        // call.
        SetLastError(0);
        if (api.setContext(perMonitorV2Context)) return dpiAwareness::perMonitorV2;
        if (GetLastError() == ERROR_ACCESS_DENIED) return dpiAwareness::alreadySet;
    }
    if (api.setAwareness) {
        const HRESULT r = api.setAwareness(perMonitorAwareness);
        if (r == S_OK) return dpiAwareness::perMonitor;
        if (r == E_ACCESSDENIED) return dpiAwareness::alreadySet;
    }
    if (api.setAware && api.setAware()) return dpiAwareness::system;
    return dpiAwareness::unaware;
}

unsigned monitorDpi(POINT at) {
    using getDpiFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const getDpiFn getDpi = proc<getDpiFn>(shcore(), "GetDpiForMonitor");
    if (!getDpi) return 0;
    HMONITOR monitor = MonitorFromPoint(at, MONITOR_DEFAULTTOPRIMARY);
    UINT x = 0, y = 0;
    if (!monitor || getDpi(monitor, effectiveDpi, &x, &y) != S_OK) return 0;
    return x;
}

double startupDpi() {
    // The window opens centred on the primary screen (see main.cpp).
    const POINT centre{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
    // On a 1920 x 1080 primary screen the point asked about is (960, 540).
    int dpi = static_cast<int>(monitorDpi(centre));
    if (dpi == 0) {
        HDC dc = GetDC(nullptr);
        dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
        if (dc) ReleaseDC(nullptr, dc);
    }
    // Also covers a failed GetDC, where dpi is still 0: the result is then 96.
    return dpi < 96 ? 96.0 : static_cast<double>(dpi);
}

unsigned windowDpi(HWND hwnd) {
    using getDpiFn = UINT(WINAPI*)(HWND);
    static const getDpiFn getDpi = proc<getDpiFn>(user32(), "GetDpiForWindow");
    return getDpi && hwnd ? getDpi(hwnd) : 0;
}

int metricForDpi(int index, unsigned dpi) {
    using metricFn = int(WINAPI*)(int, UINT);
    static const metricFn metric = proc<metricFn>(user32(), "GetSystemMetricsForDpi");
    return metric && dpi ? metric(index, dpi) : GetSystemMetrics(index);
}

void onDpiChanged(HWND hwnd, app& a, WPARAM wParam, LPARAM lParam) {
    // A wParam of 0x00900090 gives 144.
    const unsigned dpi = LOWORD(wParam);
    RECT at{};
    if (const RECT* suggested = reinterpret_cast<const RECT*>(lParam))
        at = *suggested;
    else
        GetWindowRect(hwnd, &at);

    // The caption and the task bar show the icon at the metrics of the new dpi; one icon per
    // size is loaded for the run (the class keeps those of the start).
    static std::map<int, HICON> icons;
    const auto icon = [&](int size) {
        auto it = icons.find(size);
        if (it == icons.end())
            it = icons
                     .emplace(size, static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                                                  MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                                  size, size, 0)))
                     .first;
        // A failed load is stored as null, so that size is not tried again and the window keeps
        // its present icon. Going from 96 to 144 and back loads nothing the second time.
        return it->second;
    };
    if (HICON large = icon(metricForDpi(SM_CXICON, dpi)))
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    if (HICON small = icon(metricForDpi(SM_CXSMICON, dpi)))
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    // Only the corner of the rectangle is passed on, not its width and height.
    a.onDpiChanged(static_cast<double>(dpi), at.left, at.top);
}

}  // namespace kalvora
