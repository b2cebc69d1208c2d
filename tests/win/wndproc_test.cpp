// The window procedure and the Win32 platform together with the real application record, on a
// message-only window (it needs no display): messages decoded into the app's handlers, real
// timers, and the rate task's report posted from its thread back to the window.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "core/calc.h"
#include "core/keys.h"
#include "core/themes.h"
#include "paint/paint.h"
#include "tests/win/canvas.h"
#include "tests/win/test_window.h"
#include "ui/app.h"
#include "win/dpi_win.h"
#include "win/surface_gdi.h"

namespace kalvora {
namespace {

// Each test drives a fresh app record through a hidden window whose procedure is tied to it by
// bindApp. SendMessageW returns after the handler has run, so the app's fields can be checked on
// the next line. Timers and reports from the fetch thread arrive through the message queue
// instead, and a test must pump for them with pumpUntil. The settings path leads to a temporary
// file, so the user's own settings are not involved.
std::string fixture(const char* name) {
    std::ifstream in(std::string(KALVORA_FIXTURE_DIR) + "\\" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowProcedure : public testWindow {
  protected:
    LPARAM centreOf(const char* id) {
        const rect& r = a.btnList[index(a.btnList, id)].rc;
        return MAKELPARAM((r.L + r.R) / 2, (r.T + r.B) / 2);
    }
};

TEST_F(WindowProcedure, CharactersAndKeysReachTheCalculator) {
    for (wchar_t c : std::wstring(L"12+7"))
        EXPECT_EQ(send(WM_CHAR, c), 0);
    EXPECT_EQ(send(WM_KEYDOWN, VK_RETURN), 0);
    EXPECT_EQ(a.calc->Display(), "19");
    // Turkish and mathematical characters arrive as UTF-16 units.
    send(WM_KEYDOWN, VK_ESCAPE);
    // 2 × 3 − 1 gives 5, which shows that both non-ASCII operators were understood.
    for (wchar_t c : std::wstring(L"2\u00D73\u2212"
                                  L"1="))
        send(WM_CHAR, c);
    EXPECT_EQ(a.calc->Display(), "5");
    send(WM_KEYDOWN, VK_ESCAPE);
    send(WM_CHAR, L'1');
    send(WM_CHAR, L'\u015F');  // ş: triple zero
    EXPECT_EQ(a.calc->Display(), "1.000");
}

TEST_F(WindowProcedure, KeyboardFlashEndsWithTheRealTimer) {
    send(WM_CHAR, L'7');
    ASSERT_EQ(a.pointer.flash, index(a.btnList, "7"));
    EXPECT_TRUE(pumpUntil([&] { return a.pointer.flash == -1; }, 2000));
}

TEST_F(WindowProcedure, ClickActivatesOnReleaseOverTheSameKeyOnly) {
    send(WM_LBUTTONDOWN, MK_LBUTTON, centreOf("7"));
    EXPECT_EQ(a.pointer.pressed, index(a.btnList, "7"));
    send(WM_LBUTTONUP, 0, centreOf("7"));
    EXPECT_EQ(a.calc->Display(), "7");
    // Released left of and above the window (negative halves while captured): nothing.
    send(WM_LBUTTONDOWN, MK_LBUTTON, centreOf("8"));
    send(WM_LBUTTONUP, 0, static_cast<LPARAM>(0xFFF0FFF0u));
    EXPECT_EQ(a.pointer.pressed, -1);
    EXPECT_EQ(a.calc->Display(), "7");
}

TEST_F(WindowProcedure, MouseLeaveForgetsTheHover) {
    send(WM_MOUSEMOVE, 0, centreOf("5"));
    EXPECT_EQ(a.pointer.hover, index(a.btnList, "5"));
    EXPECT_TRUE(a.pointer.tracking);
    send(WM_MOUSELEAVE);
    EXPECT_EQ(a.pointer.hover, -1);
    EXPECT_FALSE(a.pointer.tracking);
}

TEST_F(WindowProcedure, RatesReportedSetsTheStatusOnlyForAManualFetch) {
    a.calc->Info = "önceki";
    send(ratesReportedMessage, 0, 0);
    EXPECT_EQ(a.calc->Info, "önceki");
    send(ratesReportedMessage, 1, 0);
    EXPECT_EQ(a.calc->Info, "Kurlar alınamadı. Kayıtlı kur yok.");
    Rates older;
    older.USD = Rat(30);
    older.EUR = Rat(32);
    older.Cached = true;
    a.refresher.useCached(std::make_shared<const Rates>(older), "");
    send(ratesReportedMessage, 1, 0);
    EXPECT_EQ(a.calc->Info, "Kurlar alınamadı. Son alınan kurlar kullanılıyor.");
    send(ratesReportedMessage, 1, 1);
    EXPECT_EQ(a.calc->Info, "Kurlar güncellendi.");
}

TEST_F(WindowProcedure, ManualRefreshReportsBackFromItsThread) {
    const std::string truncgil = fixture("truncgil_v4_sample.json");
    ASSERT_FALSE(truncgil.empty());
    std::atomic<DWORD> fetchThread{0};
    a.httpGet = [&](const std::string&) {
        fetchThread = GetCurrentThreadId();
        return HttpResult{truncgil, ""};
    };
    a.refresh(true);
    ASSERT_TRUE(pumpUntil([&] { return a.calc->Info == "Kurlar güncellendi."; }, 5000));
    EXPECT_NE(fetchThread.load(), GetCurrentThreadId());
    ASSERT_TRUE(a.refresher.rates());
    EXPECT_FALSE(a.refresher.loading());
}

TEST_F(WindowProcedure, DpiChangeLaysOutAgainAndTheNextFrameFreesTheOldObjects) {
    // A frame at 96 dpi fills the window's cache with real fonts and the zebra picture.
    a.looks.theme = themeIndex("Zebra");
    {
        canvas c(a.clientWidth(), a.clientHeight());
        gdiSurface out(c.dc);
        paint(viewOf(a), frames, out, a.clientWidth(), a.clientHeight());
    }
    std::vector<HGDIOBJ> made{reinterpret_cast<HGDIOBJ>(frames.patBmp)};
    for (const auto& [key, font] : frames.fonts)
        if (font) made.push_back(reinterpret_cast<HGDIOBJ>(font));
    ASSERT_GT(made.size(), 2u);
    for (HGDIOBJ object : made)
        ASSERT_NE(GetObjectType(object), 0u);
    for (wchar_t c : std::wstring(L"12+7"))
        send(WM_CHAR, c);
    RECT suggested{100, 50, 850, 1000};
    EXPECT_EQ(send(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)), 0);
    EXPECT_EQ(a.dpi, 144);
    const rect& r = a.btnList[index(a.btnList, "7")].rc;
    EXPECT_EQ((std::vector<int>{r.L, r.T, r.R, r.B}), (std::vector<int>{146, 504, 249, 588}));
    EXPECT_EQ(a.calc->Display(), "7");
    // The first frame at the new dpi frees the old objects, from the cache and from the system.
    {
        canvas c(a.clientWidth(), a.clientHeight());
        gdiSurface out(c.dc);
        paint(viewOf(a), frames, out, a.clientWidth(), a.clientHeight());
        for (HGDIOBJ object : made)
            EXPECT_EQ(GetObjectType(object), 0u);
        EXPECT_EQ(frames.dpi, 144);
        releaseCache(frames, out);
    }
    // Without a suggested rectangle the window keeps its place.
    EXPECT_EQ(send(WM_DPICHANGED, MAKEWPARAM(120, 120), 0), 0);
    EXPECT_EQ(a.dpi, 120);
}

// The width of an icon's picture, 0 for none.
int iconWidth(HICON icon) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bm{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

// Any program can send WM_DPICHANGED with any numbers: the dpi is taken within Windows' scales
// (96 to 480), the suggested rectangle is read without trusting its pointer and used only when
// it makes sense, and the icons follow the metrics of the dpi the window ends with.
TEST_F(WindowProcedure, DpiChangeFromAnyProgramIsBoundedAndReadSafely) {
    for (wchar_t c : std::wstring(L"12+7"))
        send(WM_CHAR, c);
    struct Case {
        unsigned given, used;
    };
    for (const Case& c :
         {Case{144, 144}, Case{8000, 480}, Case{65535, 480}, Case{0, 96}, Case{120, 120}}) {
        EXPECT_EQ(send(WM_DPICHANGED, MAKEWPARAM(c.given, c.given), 0), 0);
        EXPECT_EQ(a.dpi, c.used) << c.given;
        EXPECT_EQ(iconWidth(reinterpret_cast<HICON>(send(WM_GETICON, ICON_BIG))),
                  metricForDpi(SM_CXICON, c.used))
            << c.given;
        EXPECT_EQ(iconWidth(reinterpret_cast<HICON>(send(WM_GETICON, ICON_SMALL))),
                  metricForDpi(SM_CXSMICON, c.used))
            << c.given;
    }
    EXPECT_EQ(a.calc->Display(), "7");

    // A rectangle that makes sense is where the window goes; otherwise it keeps its corner.
    RECT onScreen{40, 30, 700, 800};
    send(WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&onScreen));
    RECT now{};
    GetWindowRect(hwnd, &now);
    EXPECT_EQ(std::make_pair(now.left, now.top), std::make_pair(40L, 30L));
    RECT inverted{500, 500, 100, 100}, empty{60, 60, 60, 900},
        offEveryMonitor{-90000, -90000, -89000, -89000};
    const LPARAM bad[] = {0x10,
                          static_cast<LPARAM>(0xdeadbeef),
                          static_cast<LPARAM>(0x7ffffffe0000),
                          static_cast<LPARAM>(-8),
                          reinterpret_cast<LPARAM>(&inverted),
                          reinterpret_cast<LPARAM>(&empty),
                          reinterpret_cast<LPARAM>(&offEveryMonitor)};
    for (LPARAM p : bad) {
        EXPECT_EQ(send(WM_DPICHANGED, MAKEWPARAM(144, 144), p), 0) << std::hex << p;
        EXPECT_EQ(a.dpi, 144);
        GetWindowRect(hwnd, &now);
        EXPECT_EQ(std::make_pair(now.left, now.top), std::make_pair(40L, 30L)) << std::hex << p;
    }
    EXPECT_EQ(a.calc->Display(), "7");
}

TEST_F(WindowProcedure, TabSpaceAndTheKeyboardCuesMessages) {
    // Tab asks the system to show the cues; the request comes back through this window and
    // finds them shown already.
    EXPECT_EQ(send(WM_KEYDOWN, VK_TAB), 0);
    EXPECT_EQ(a.pointer.focus, index(a.btnList, "refresh"));
    EXPECT_TRUE(a.pointer.focusCues);
    for (int i = 0; i < 42 && a.pointer.focus != index(a.btnList, "7"); ++i)
        send(WM_KEYDOWN, VK_TAB);
    ASSERT_EQ(a.pointer.focus, index(a.btnList, "7"));
    // Bit 30 of lParam: the keyboard's repeat of a held key, which presses nothing.
    EXPECT_EQ(send(WM_KEYDOWN, VK_SPACE, 1 << 30), 0);
    EXPECT_EQ(a.calc->Display(), "0");
    EXPECT_EQ(send(WM_KEYUP, VK_SPACE, 0xC0000001), 0);  // its release presses nothing either
    EXPECT_EQ(a.calc->Display(), "0");
    // Space goes down, then its release presses the key (as a push button acts on it).
    EXPECT_EQ(send(WM_KEYDOWN, VK_SPACE, 1), 0);
    EXPECT_EQ(a.calc->Display(), "0");
    EXPECT_EQ(send(WM_KEYUP, VK_SPACE, 0xC0000001), 0);
    EXPECT_EQ(a.calc->Display(), "7");

    // The cue messages of the system, as a request or as its confirmation.
    send(WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS));
    EXPECT_FALSE(a.pointer.focusCues);
    send(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL));
    EXPECT_TRUE(a.pointer.focusCues);
    send(WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL));  // other cues
    send(WM_UPDATEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS));
    EXPECT_TRUE(a.pointer.focusCues);
    // A click hides them.
    send(WM_LBUTTONDOWN, MK_LBUTTON, centreOf("8"));
    send(WM_LBUTTONUP, 0, centreOf("8"));
    EXPECT_FALSE(a.pointer.focusCues);
    EXPECT_EQ(a.pointer.focus, index(a.btnList, "8"));

    // The window's keyboard focus.
    send(WM_SETFOCUS);
    EXPECT_TRUE(a.pointer.windowFocused);
    send(WM_KILLFOCUS);
    EXPECT_FALSE(a.pointer.windowFocused);

    // A right click's context-menu request keeps its default processing: no menu, no flash.
    a.pointer.flash = -1;
    send(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(100, 100));
    EXPECT_EQ(a.pointer.flash, -1);
}

TEST(FocusCuesOf, ReadsTheFocusFlagOfSetAndClearOnly) {
    EXPECT_EQ(focusCuesOf(MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)), std::optional<bool>(true));
    EXPECT_EQ(focusCuesOf(MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL)),
              std::optional<bool>(false));
    EXPECT_EQ(focusCuesOf(MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)), std::nullopt);
    EXPECT_EQ(focusCuesOf(MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS)), std::nullopt);
    EXPECT_EQ(mouseX(static_cast<LPARAM>(-1)), -1);  // the keyboard's context-menu point
    EXPECT_EQ(mouseY(static_cast<LPARAM>(0xFFFFFFFFu)), -1);
}

TEST_F(WindowProcedure, BackgroundIsNotErasedAndDestroyEndsTheLoop) {
    // A nonzero answer tells Windows that the background is dealt with.
    EXPECT_EQ(send(WM_ERASEBKGND), 1);
    // Sending the message does not destroy the window; TearDown still does that.
    send(WM_DESTROY);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
}

// The system's colours, set for a test and put back afterwards, whatever happens.
class sysColorsFor {
  public:
    // Stores each old colour before anything is set, in the same order as the elements, so the
    // destructor can hand both arrays back together.
    explicit sysColorsFor(const std::vector<std::pair<int, COLORREF>>& colours) {
        for (const auto& [element, colour] : colours) {
            elements.push_back(element);
            saved.push_back(GetSysColor(element));
            wanted.push_back(colour);
        }
        ok = SetSysColors(static_cast<int>(elements.size()), elements.data(), wanted.data());
    }
    ~sysColorsFor() {
        SetSysColors(static_cast<int>(elements.size()), elements.data(), saved.data());
    }
    // False when the system refused the colours; a test has to check it before relying on them.
    bool ok = false;

  private:
    std::vector<INT> elements;
    std::vector<COLORREF> saved, wanted;
};

TEST_F(WindowProcedure, SystemColourChangesReachThePainting) {
    const sysColorsFor colours({{COLOR_WINDOW, RGB(1, 0, 0)},
                                {COLOR_WINDOWTEXT, RGB(2, 0, 0)},
                                {COLOR_BTNFACE, RGB(3, 0, 0)},
                                {COLOR_BTNTEXT, RGB(4, 0, 0)},
                                {COLOR_HIGHLIGHT, RGB(5, 0, 0)},
                                {COLOR_HIGHLIGHTTEXT, RGB(6, 0, 0)},
                                {COLOR_GRAYTEXT, RGB(7, 0, 0)}});
    ASSERT_TRUE(colours.ok);
    EXPECT_EQ(send(WM_SYSCOLORCHANGE), 0);
    const systemColors& c = a.looks.contrast.colors;
    EXPECT_EQ(std::vector<colorref>({c.window, c.windowText, c.buttonFace, c.buttonText,
                                     c.highlight, c.highlightText, c.grayText}),
              std::vector<colorref>({rgb(1, 0, 0), rgb(2, 0, 0), rgb(3, 0, 0), rgb(4, 0, 0),
                                     rgb(5, 0, 0), rgb(6, 0, 0), rgb(7, 0, 0)}));
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0));
    EXPECT_EQ(a.looks.contrast.on, (hc.dwFlags & HCF_HIGHCONTRASTON) != 0);

    // Where the system lets a program turn the mode on (Windows; Wine 8 refuses
    // SPI_SETHIGHCONTRAST), the window follows it at the settings message and back.
    HIGHCONTRASTW on{};
    on.cbSize = sizeof on;
    on.dwFlags = HCF_HIGHCONTRASTON;
    if (!SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, 0)) {
        EXPECT_FALSE(a.looks.contrast.on);
        return;
    }
    send(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST);
    EXPECT_TRUE(a.looks.contrast.on);
    EXPECT_EQ(a.looks.look().Body, c.window);
    on.dwFlags = hc.dwFlags;
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, 0);
    send(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST);
    EXPECT_EQ(&a.looks.look(), &themes()[a.looks.theme]);
}

}  // namespace
}  // namespace kalvora
