#include "win/dpi_win.h"

#include <map>

#include "ui/app.h"
#include "ui/dpi.h"
#include "win/icon_win.h"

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
    int dpi = static_cast<int>(monitorDpi(centre));
    if (dpi == 0) {
        HDC dc = GetDC(nullptr);
        dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
        if (dc) ReleaseDC(nullptr, dc);
    }
    return usableDpi(dpi);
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

std::optional<RECT> suggestedRect(LPARAM lParam) {
    if (lParam == 0) return std::nullopt;
    // Any program can send the message, and under Wine one sent from another process arrives
    // with its pointer as it was there: read through the system, which fails where a plain read
    // would fault.
    RECT r{};
    SIZE_T got = 0;
    if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<LPCVOID>(lParam), &r, sizeof r,
                           &got) ||
        got != sizeof r)
        return std::nullopt;
    // A positive size within the range of window coordinates, on some monitor.
    constexpr long long reach = 32767;
    const long long width = static_cast<long long>(r.right) - r.left;
    const long long height = static_cast<long long>(r.bottom) - r.top;
    if (width <= 0 || height <= 0 || width > reach || height > reach) return std::nullopt;
    if (r.left < -reach || r.top < -reach || r.right > reach || r.bottom > reach)
        return std::nullopt;
    if (!MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return std::nullopt;
    return r;
}

HICON windowIcon(int size) {
    // One icon per size for the run (the class keeps those of the start). Without the resource,
    // a painted one, as at start-up.
    static std::map<int, HICON> icons;
    auto it = icons.find(size);
    if (it == icons.end()) {
        HICON icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        if (!icon) icon = makeIcon(size);
        it = icons.emplace(size, icon).first;
    }
    return it->second;
}

void onDpiChanged(HWND hwnd, app& a, WPARAM wParam, LPARAM lParam) {
    // Both halves of wParam carry the dpi; any program can send any value.
    const unsigned dpi = static_cast<unsigned>(usableDpi(LOWORD(wParam)));
    RECT at{};
    if (const std::optional<RECT> suggested = suggestedRect(lParam))
        at = *suggested;
    else
        GetWindowRect(hwnd, &at);  // no sensible suggestion: the window keeps its corner

    // The caption and the task bar show the icon at the metrics of the new dpi.
    if (HICON large = windowIcon(metricForDpi(SM_CXICON, dpi)))
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    if (HICON small = windowIcon(metricForDpi(SM_CXSMICON, dpi)))
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    a.onDpiChanged(static_cast<double>(dpi), at.left, at.top);
}

}  // namespace kalvora
