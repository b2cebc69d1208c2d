// The pictures the end-to-end tests compare the real window with: one frame of the default theme
// laid out as the program's window opens (at the monitor's dpi where it fits the work area),
// painted by the program's own painter into a memory bitmap, with a given rate line and status
// line, the focus ring on a key if one is named, and every other field as at a fresh start.
//
//   e2e_frame.exe OUT.ppm RATE-LINE STATUS-LINE [FOCUSED-KEY-ID]
//
// Writes the whole client area as a binary PPM (P6). Exit status 0 on success, 2 for bad
// arguments, 5 when the picture could not be made or written. Run it in the same Wine prefix as
// the program under test, so that both draw with the same fonts.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/settings.h"
#include "paint/paint.h"
#include "tests/win/canvas.h"
#include "ui/app.h"
#include "win/dpi_win.h"
#include "win/gdiplus.h"
#include "win/platform_win.h"
#include "win/surface_gdi.h"
#include "win/text_win.h"
#include "win/window_geometry.h"

int wmain(int argc, wchar_t** argv) {
    using namespace kalvora;
    if (argc != 4 && argc != 5) {
        std::fwprintf(stderr, L"usage: e2e_frame.exe OUT.ppm RATE-LINE STATUS-LINE [KEY-ID]\n");
        return 2;
    }
    makeDpiAware(systemDpiAwareApi());
    startGdiplus();
    static winPlatform sys;
    app& a = *new app(sys);  // like the program's, never destroyed
    a.initState(Settings{});
    // As the program's window opens: at the monitor's dpi, or laid out smaller to fit its work
    // area.
    a.initKeys(startupDpi());
    const windowSize frame = outerSize(0, 0, static_cast<unsigned>(a.screenDpi));
    a.fitLayout(workAreaAt(openingPoint()), frame.W, frame.H);
    a.refresher.setRateMsg(fromU16(argv[2]));
    a.calc->Info = fromU16(argv[3]);
    if (argc == 5) {
        // The ring as the window shows it: the cues on, the window focused.
        a.pointer.focus = index(a.btnList, fromU16(argv[4]));
        if (a.pointer.focus < 0) return 2;
        a.pointer.focusCues = a.pointer.windowFocused = true;
    }

    const int w = a.clientWidth(), h = a.clientHeight();
    canvas c(w, h);
    if (!c.bits) return 5;
    gdiSurface out(c.dc);
    paintCache cache;
    paint(viewOf(a), cache, out, w, h);
    GdiFlush();
    const std::uint32_t* bits = c.bits;

    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(w) * h * 3);
    for (int i = 0; i < w * h; ++i) {
        rgb.push_back(static_cast<unsigned char>(bits[i] >> 16));
        rgb.push_back(static_cast<unsigned char>(bits[i] >> 8));
        rgb.push_back(static_cast<unsigned char>(bits[i]));
    }
    FILE* f = _wfopen(argv[1], L"wb");
    if (!f) return 5;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    return std::fclose(f) == 0 && ok ? 0 : 5;
}
