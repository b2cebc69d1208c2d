// What Kalvora asks Windows about dpi, each function looked up by name so that the exe starts on
// every Windows it supports and imports nothing beyond what all of them have: making the process
// dpi-aware at start-up (for systems that ignore the manifest's declaration).
#pragma once

#include <windows.h>

namespace kalvora {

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

}  // namespace kalvora
