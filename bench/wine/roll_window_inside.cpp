// The roll window's costs as the program itself pays them, timed inside the process on the
// performance counter: what an opening costs from the platform's request to the end of the
// first paint (the first one of a run reads a Kalvora-rulo.txt of 10,000 entries), an opening
// again, one PageUp to the end of its repaint (and to the scroll bar following it), and the parts
// (reading the file, the layout, one paint into a memory bitmap). The windows are real top-level
// ones, so it needs a display:
//   tests/win/with_display.py --prefix "$PWD/build/windows/wineprefix-display" --
//     scripts/wine-run build/windows/bench/wine/roll_window_inside.exe [SAMPLES]
// (one command line).
// Each figure: median, min and max of SAMPLES (default 15) in milliseconds. Not a test.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/roll.h"
#include "core/settings.h"
#include "paint/paint_cache.h"
#include "paint/roll_paint.h"
#include "ui/app.h"
#include "ui/roll_view.h"
#include "win/platform_win.h"
#include "win/roll_window.h"
#include "win/surface_gdi.h"
#include "win/window_class.h"
#include "win/window_geometry.h"
#include "win/wndproc.h"

namespace {

using namespace kalvora;

double ms() {
    static LARGE_INTEGER f = [] {
        LARGE_INTEGER v;
        QueryPerformanceFrequency(&v);
        return v;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

double timed(const std::function<void()>& work) {
    const double start = ms();
    work();
    return ms() - start;
}

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

std::string rollFileText(int count) {
    std::string text = kRollBom;
    std::vector<RollEntry> entries;
    for (int n = 0; n < count; ++n) {
        RollEntry e;
        const int rest = n % 4000;
        e.When = {2026, 12, 1 + n / 4000, 8 + rest / 400, rest / 7 % 60, rest % 60};
        e.Tape = "1.234,5 + " + std::to_string(n) + " × 1,18 =";
        e.Result = "3.412,34";
        entries.push_back(e);
    }
    return text + rollLines(entries);
}

struct figure {
    const char* name;
    std::vector<double> samples;
};

void report(const std::vector<figure>& figures) {
    std::printf("%-52s %10s %10s %10s\n", "", "median ms", "min ms", "max ms");
    for (const figure& f : figures) {
        std::vector<double> s = f.samples;
        std::sort(s.begin(), s.end());
        const double median =
            s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
        std::printf("%-52s %10.2f %10.2f %10.2f\n", f.name, median, s.front(), s.back());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    wchar_t temp[MAX_PATH], name[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    GetTempFileNameW(temp, L"klb", 0, name);
    DeleteFileW(name);
    CreateDirectoryW(name, nullptr);
    const std::wstring folder = name;
    const std::string narrow(folder.begin(), folder.end());
    const std::string text = rollFileText(10000);

    figure first{"opening, first of a run (file read): request to painted", {}};
    figure again{"opening again: request to painted", {}};
    figure page{"PageUp: key to the paper repainted", {}};
    figure pageBar{"PageUp: key to the paper and the scroll bar", {}};
    figure read{"reading the file (paperRoll::load)", {}};
    figure layout{"layoutRoll of 10,000 entries", {}};
    figure paint{"paintRoll into a memory bitmap", {}};

    const HINSTANCE module = GetModuleHandleW(nullptr);
    registerWindowClass(module, L"KalvoraPencereBench");
    for (int s = 0; s < samples; ++s) {
        std::ofstream(narrow + "\\Kalvora-rulo.txt", std::ios::binary | std::ios::trunc) << text;
        winPlatform sys;
        app a(sys);
        paintCache frames;
        a.initState(LoadSettingsFrom(narrow + "\\Kalvora.ini"));
        a.initKeys(96);
        bindApp(&a, &frames);
        const windowSize outer = outerSize(a.clientWidth(), a.clientHeight());
        HWND main = CreateWindowExW(0, L"KalvoraPencereBench", L"Kalvora", kWindowStyle, 100, 80,
                                    outer.W, outer.H, nullptr, nullptr, module, nullptr);
        if (!main) {
            std::fprintf(stderr, "no window: this needs a display\n");
            return 1;
        }
        sys.setWindow(main);
        registerRollWindow(module, main, a);
        ShowWindow(main, SW_SHOW);
        UpdateWindow(main);
        pump();

        first.samples.push_back(timed([&] {
            a.showRoll(true);
            UpdateWindow(theRollWindow().hwnd);
        }));
        pump();
        HWND roll = theRollWindow().hwnd;
        SendMessageW(roll, WM_KEYDOWN, VK_PRIOR, 0);  // from no selection: the newest
        UpdateWindow(roll);
        for (int k = 0; k < 3; ++k) {
            pump();
            page.samples.push_back(timed([&] {
                SendMessageW(roll, WM_KEYDOWN, VK_PRIOR, 0);
                UpdateWindow(roll);
            }));
            pump();
            // The bar follows in the message the paint posts.
            pageBar.samples.push_back(timed([&] {
                SendMessageW(roll, WM_KEYDOWN, VK_PRIOR, 0);
                UpdateWindow(roll);
                pump();
            }));
        }
        a.showRoll(false);
        pump();
        again.samples.push_back(timed([&] {
            a.showRoll(true);
            UpdateWindow(roll);
        }));
        pump();

        // The parts, on their own.
        read.samples.push_back(timed([&] {
            paperRoll fresh;
            fresh.setPath(narrow + "\\Kalvora-rulo.txt");
            fresh.load();
        }));
        rollLayout laid;
        layout.samples.push_back(timed([&] { laid = layoutRoll(a.roll.entries(), 96); }));
        rollWindow& w = theRollWindow();
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, w.view.width, w.view.height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        {
            gdiSurface surface(memory);
            paintCache cache;
            paintRoll(a.roll.entries(), w.layout, w.view, cache, surface);  // fonts
            paint.samples.push_back(
                timed([&] { paintRoll(a.roll.entries(), w.layout, w.view, cache, surface); }));
            releaseCache(cache, surface);
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);

        DestroyWindow(main);
        pump();
        bindApp(nullptr, nullptr);
    }
    DeleteFileW((folder + L"\\Kalvora-rulo.txt").c_str());
    DeleteFileW((folder + L"\\Kalvora.ini").c_str());
    RemoveDirectoryW(folder.c_str());
    report({first, again, page, pageBar, read, layout, paint});
    return 0;
}
