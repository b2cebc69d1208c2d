#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win/clipboard_text.h"
#include "win/platform_win.h"
#include "win/wndproc.h"

namespace kalvora {
namespace {

TEST(Clipboard, HoldsTheTextAsUnicodeAndRefusesTextWithZeros) {
    ASSERT_TRUE(copyToClipboard(nullptr, "-123456,5"));
    EXPECT_EQ(clipboardText(), L"-123456,5");
    ASSERT_TRUE(copyToClipboard(nullptr, "100 USD\u2192TL \u20BA\u0130\u015F"));
    EXPECT_EQ(clipboardText(), L"100 USD\u2192TL \u20BA\u0130\u015F");
    // A text the clipboard would cut short is not copied, and what was there stays.
    EXPECT_FALSE(copyToClipboard(nullptr, std::string("12\0"
                                                      "34",
                                                      5)));
    EXPECT_EQ(clipboardText(), L"100 USD\u2192TL \u20BA\u0130\u015F");
}

// A message-only window: clipboard ownership is per window, and these need no display.
HWND messageWindow() {
    return CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

TEST(Clipboard, BusyClipboardCopiesNothing) {
    HWND mine = messageWindow();
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(copyToClipboard(mine, "19"));
    // Another thread's window holds the clipboard open, as another program would.
    struct handles {
        HANDLE opened, release;
    } h{CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE holder = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* h = static_cast<handles*>(p);
            HWND other = messageWindow();
            const BOOL ok = OpenClipboard(other);
            SetEvent(h->opened);
            WaitForSingleObject(h->release, 10000);
            if (ok) CloseClipboard();
            DestroyWindow(other);
            return 0;
        },
        &h, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(h.opened, 10000), WAIT_OBJECT_0);
    EXPECT_FALSE(copyToClipboard(mine, "42"));
    SetEvent(h.release);
    WaitForSingleObject(holder, 10000);
    EXPECT_EQ(clipboardText(), L"19");
    CloseHandle(holder);
    CloseHandle(h.opened);
    CloseHandle(h.release);
    DestroyWindow(mine);
}

TEST(LocalTime, SystemTimeBecomesCalendarFields) {
    struct Case {
        WORD year, month, day, weekday;
        int yday;
    };
    const Case cases[] = {
        {2024, 1, 1, 1, 0},  {2024, 3, 1, 5, 60},  // leap year: 29 February before
        {2023, 3, 1, 3, 59}, {2024, 12, 31, 2, 365},
        {1900, 3, 1, 4, 59},  // a century is no leap year
        {2000, 3, 1, 3, 60},  // unless it divides by 400
    };
    for (const Case& c : cases) {
        SYSTEMTIME t{};
        t.wYear = c.year;
        t.wMonth = c.month;
        t.wDay = c.day;
        t.wDayOfWeek = c.weekday;
        t.wHour = 23;
        t.wMinute = 59;
        t.wSecond = 58;
        const std::tm tm = tmFromSystemTime(t);
        EXPECT_EQ(tm.tm_year, c.year - 1900);
        EXPECT_EQ(tm.tm_mon, c.month - 1);
        EXPECT_EQ(tm.tm_mday, c.day);
        EXPECT_EQ(tm.tm_wday, c.weekday);
        EXPECT_EQ(tm.tm_yday, c.yday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(tm.tm_hour, 23);
        EXPECT_EQ(tm.tm_min, 59);
        EXPECT_EQ(tm.tm_sec, 58);
    }
}

TEST(MouseMessage, HalvesOfLParamAreSigned) {
    struct Case {
        LPARAM lParam;
        int x, y;
    };
    const Case cases[] = {
        {MAKELPARAM(131, 500), 131, 500},
        {static_cast<LPARAM>(0xFFF00005u), 5, -16},  // captured, above the window
        {static_cast<LPARAM>(0x0001FFFFu), -1, 1},   // captured, left of the window
        {static_cast<LPARAM>(0x80007FFFu), 32767, -32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mouseX(c.lParam), c.x);
        EXPECT_EQ(mouseY(c.lParam), c.y);
    }
}

TEST(WinPlatform, RequestsBeforeTheWindowExistsAskNothing) {
    // Start-up may run shell code before the window is created; none of it may reach a window
    // that is not there, or make a thread timer under another id.
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    winPlatform sys;
    sys.setTimer(1, 10);
    sys.invalidate();
    sys.resizeClient(500, 680);
    sys.moveClient(10, 10, 500, 680);
    sys.postRatesReported(true, true);
    Sleep(50);
    // A thread timer or a thread message would arrive with no window.
    EXPECT_FALSE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0x8001, 0x8001, PM_REMOVE));
}

}  // namespace
}  // namespace kalvora
