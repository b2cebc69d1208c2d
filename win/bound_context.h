// What the program's two window procedures are bound to: the one application record, the paint
// cache of the main window's frames, and the module and main window that own the roll window.
// One context for the whole Windows layer, set on the main thread before the windows are made
// (bindApp, registerRollWindow) and cleared by bindApp(nullptr, nullptr).
#pragma once

#include <windows.h>

namespace kalvora {

struct app;
struct paintCache;
struct readyFrame;
class winPlatform;

struct boundContext {
    app* a = nullptr;
    paintCache* frames = nullptr;  // the main window's
    readyFrame* ready = nullptr;   // its first frame, painted before it shows (ready_frame.h)
    winPlatform* sys = nullptr;    // the platform, told when the system's devices change
    HINSTANCE module = nullptr;    // the roll window's class and window are made in it
    HWND owner = nullptr;          // the main window, which owns the roll window
    bool rollActivates = true;     // opening the roll window takes the focus (not at start-up)
};

boundContext& bound();

}  // namespace kalvora
