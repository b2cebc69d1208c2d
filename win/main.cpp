// Kalvora.exe: start-up in its fixed order on one thread, the window class, the window and the
// message loop. The application record decides; this file only asks the system and hands the
// answers over.
#include <windows.h>

#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/keys.h"
#include "core/settings.h"
#include "paint/areas.h"
#include "paint/paint_cache.h"
#include "paint/patterns.h"
#include "paint/picture_ahead.h"
#include "ui/app.h"
#include "ui/window_fit.h"
#include "win/bound_context.h"
#include "win/dpi_win.h"
#include "win/face.h"
#include "win/gdiplus.h"
#include "win/http_winhttp.h"
#include "win/icon_win.h"
#include "win/platform_win.h"
#include "win/ready_frame.h"
#include "win/roll_window.h"
#include "win/surface_gdi.h"
#include "win/text_win.h"
#include "win/window_class.h"
#include "win/window_geometry.h"
#include "win/wndproc.h"

namespace kalvora {
namespace {

// The full path of the running executable, however long; empty when it cannot be had.
std::string exePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::string();
        if (n < buffer.size()) return fromU16(std::wstring_view(buffer.data(), n));
        if (buffer.size() >= 32768) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::string environment(const wchar_t* name) {
    const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return std::string();
    std::wstring value(n, L'\0');
    const DWORD got = GetEnvironmentVariableW(name, value.data(), n);
    if (got == 0 || got >= n) return std::string();
    return fromU16(std::wstring_view(value.data(), got));
}

HICON loadIcon(HINSTANCE module, int size) {
    return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
}

int run() {
    // Everything below runs on this thread, which creates the window and runs its loop. The
    // manifest declares the dpi awareness; this is for systems that do not read it there.
    makeDpiAware(systemDpiAwareApi());
    // The record lives for the whole process and is never destroyed: the process ends from
    // wWinMain even while a rate fetch still waits on the network.
    static winPlatform sys;
    app& a = *new app(sys, httpGet);
    a.initState(LoadSettings(exePath(), environment(L"APPDATA")));
    // Repaints cover only what changed; tooltips are measured on a context of the screen's kind.
    static gdiSurface measuring(CreateCompatibleDC(nullptr));
    static repaintWatch repaints(measuring);
    sys.watchRepaints(&repaints);
    // The window is sized for its monitor before it exists; later changes arrive as messages.
    a.initKeys(startupDpi());
    const unsigned dpi = static_cast<unsigned>(a.screenDpi);  // the monitor's, for the frame
    a.looks.useHandFace(
        resolveFace({"Segoe Script", "Monotype Corsiva", "Ink Free", "Segoe Print"}));

    static paintCache frames;  // the fonts and background of the window's frames
    // After each frame the next theme's picture is made on a thread of its own.
    static pictureAhead ahead(
        paintOffThread, [](handle picture) { DeleteObject(reinterpret_cast<HGDIOBJ>(picture)); });
    frames.ahead = &ahead;
    static readyFrame first;  // the first frame, painted before the window shows
    bindApp(&a, &frames, &first);
    bound().sys = &sys;

    a.applyStartSeason();
    a.onSystemColors();

    // Centred in the work area of the monitor it opens on, laid out smaller where it would not
    // fit there at the monitor's dpi.
    const rect work = workAreaAt(openingPoint());
    const windowSize frame = outerSize(0, 0, dpi);
    a.fitLayout(work, frame.W, frame.H);
    // The layout is known: the first frame, its background picture included, is painted on a
    // thread of its own from the view as it is now, while this one makes the window (the paint
    // cache is the painter's until it is done). GDI+ starts there, before any painting (without
    // it the shapes are drawn without anti-aliasing).
    const windowView firstView = viewOf(a);
    const int width = firstView.width, height = firstView.height;
    auto paintFirst = [&firstView] {
        startGdiplus();
        paintReady(firstView, frames, first);
    };
    std::thread painter;
    try {
        painter = std::thread(paintFirst);
    } catch (const std::system_error&) {
        paintFirst();
    }
    auto painted = [&painter] {
        if (painter.joinable()) painter.join();
    };

    HINSTANCE module = GetModuleHandleW(nullptr);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HICON large = loadIcon(module, metricForDpi(SM_CXICON, dpi));
    HICON small = loadIcon(module, metricForDpi(SM_CXSMICON, dpi));
    // Without the resource the window still gets an icon: a painted one, once GDI+ is up.
    if (!large || !small) painted();
    if (!large) large = makeIcon(s(32, a.screenDpi));
    if (!small) small = makeIcon(s(16, a.screenDpi));
    registerWindowClass(module, L"KalvoraPencere", large, small, arrow);

    const windowSize outer = outerSize(width, height, dpi);
    const screenPoint at = centredIn(work, outer.W, outer.H);
    HWND hwnd = CreateWindowExW(0, L"KalvoraPencere", L"Kalvora", kWindowStyle, at.X, at.Y, outer.W,
                                outer.H, nullptr, nullptr, module, nullptr);
    painted();
    first.early = true;  // (set here: the painter thread wrote the rest of the ready frame)
    if (!hwnd) {
        // Without a window the message loop would wait for ever.
        MessageBoxW(nullptr, L"Kalvora penceresi açılamadı.", L"Kalvora", MB_ICONERROR | MB_OK);
        return 1;
    }
    sys.setWindow(hwnd);
    // The roll window is owned by the main window: it stays above it and goes with it.
    registerRollWindow(module, hwnd, a);
    // Where the frame drawn differs from the one asked about, the layout and place follow it
    // (and the first paint paints afresh: the ready frame no longer fits).
    a.fitToScreen();
    // Above other windows again when it was at the last exit.
    a.restoreOnTop();
    // The system's record of the keyboard cues starts as the shell's: the focus hidden.
    sys.showFocusCues(a.pointer.focusCues);
    // The activation inside ShowWindow copies the ready frame into the window once it is on the
    // screen (wndproc.cpp); a poll of the queue (it does not wait) then has the system hand the
    // rest of the window's pixels to the screen before the rest of the start-up.
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    // The class gave the window its icons; these are for the window itself (after it is on the
    // screen, where their conversion for the window manager no longer delays it).
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    sys.findSoundOutput();
    a.startRates();
    // Open at the last exit (rulo=1): the roll again, beside the window, the focus left here.
    restoreRollWindow(a);

    MSG m{};
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return m.message == WM_QUIT ? static_cast<int>(m.wParam) : 0;
}

}  // namespace
}  // namespace kalvora

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Every setting was saved when it changed, so nothing is left to do on the way out; ending
    // the process here also abandons a rate fetch that still waits on the network.
    ExitProcess(static_cast<UINT>(kalvora::run()));
}
