// The frame benchmark's trigger inside Wine: asks another program's window for whole frames, one
// at a time, and prints when it asked, on the clock the benchmark reads on the Linux side.
//
//   bench_redraw.exe WINDOW-TITLE COUNT GAP-MS
//   bench_redraw.exe --clock
//
// For each of COUNT frames: reads the performance counter, invalidates the whole client area of
// the top-level window with exactly that title (as a change of theme does), waits until that
// window's thread has begun painting (its update region is empty again) and then until its
// paint handler has returned (a message sent to it is answered only once it reads messages
// again), then sleeps GAP-MS so that the finished frame reaches the screen before the next is
// asked for. Prints one line per frame: the counter when it asked and when the handler had
// returned, in 100 ns units. --clock prints the counter once.
//
// Under Wine the performance counter runs at 10 MHz on the host's CLOCK_MONOTONIC_RAW, so these
// times compare with the times at which the benchmark reads the X server's damage events; the
// benchmark checks that before it relies on it. Exit status 0 when every frame was painted;
// 2 for bad arguments; 3 when the window was not found; 4 when a frame was not painted within
// 60 s.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace {

// The performance counter in 100 ns units.
long long now100ns() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<long long>(static_cast<double>(c.QuadPart) * 1e7 /
                                  static_cast<double>(f.QuadPart));
}

bool number(const wchar_t* s, long& out) {
    if (!*s) return false;
    for (const wchar_t* p = s; *p; ++p)
        if (!std::iswdigit(*p)) return false;
    out = std::wcstol(s, nullptr, 10);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"--clock") == 0) {
        std::printf("%lld\n", now100ns());
        return 0;
    }
    long count = 0, gap = 0;
    if (argc != 4 || !number(argv[2], count) || !number(argv[3], gap)) {
        std::fwprintf(stderr, L"usage: bench_redraw.exe WINDOW-TITLE COUNT GAP-MS | --clock\n");
        return 2;
    }
    HWND target = FindWindowW(nullptr, argv[1]);
    if (!target) {
        std::fwprintf(stderr, L"bench_redraw: no window titled %ls\n", argv[1]);
        return 3;
    }
    for (long i = 0; i < count; ++i) {
        const long long asked = now100ns();
        InvalidateRect(target, nullptr, FALSE);
        // BeginPaint empties the update region; until then the frame has not started. Polled
        // gently: every question goes through the Wine server, which the painter needs too.
        const DWORD deadline = GetTickCount() + 60000;
        while (GetUpdateRect(target, nullptr, FALSE)) {
            if (static_cast<LONG>(GetTickCount() - deadline) > 0) return 4;
            Sleep(1);
        }
        // Sent messages are handled only between messages, so the answer comes after the
        // paint handler has returned.
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer)) return 4;
        const long long painted = now100ns();
        std::printf("%lld %lld\n", asked, painted);
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(gap));
    }
    return 0;
}
