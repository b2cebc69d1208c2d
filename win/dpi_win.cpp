#include "dpi_win.h"

namespace kalvora {

namespace {

// A function of a system library by name; null when the library or the function is missing.
template <typename F>
F proc(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

HMODULE user32() {
    return GetModuleHandleW(L"user32.dll");
}

// shcore.dll (Windows 8.1 on), from the system folder only, kept for the run.
HMODULE shcore() {
    static const HMODULE module =
        LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module;
}

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 and PROCESS_PER_MONITOR_DPI_AWARE.
const HANDLE perMonitorV2Context = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
constexpr int perMonitorAwareness = 2;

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

}  // namespace kalvora
