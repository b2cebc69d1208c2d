// The roll window with the real application record, the main window's procedure and the Win32
// platform, on real top-level windows (this program runs with a display of its own, see
// with_display.py): where it opens beside the main window, at 96 dpi and after a change to
// 144, the keys through its window procedure (the selection, Enter's recall and its "=", F6,
// Ctrl+C and Ctrl+A Ctrl+C on the clipboard, Esc), typing and pasting passed on to the
// calculator, a click and a double click, a new entry scrolled to, the context menu's rows, and
// the window kept on top with its roll across a new start.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/calc.h"
#include "core/keys.h"
#include "core/roll.h"
#include "core/settings.h"
#include "paint/paint_cache.h"
#include "tests/win/clipboard_text.h"
#include "ui/app.h"
#include "ui/roll_view.h"
#include "win/platform_win.h"
#include "win/roll_window.h"
#include "win/text_win.h"
#include "win/window_class.h"
#include "win/window_geometry.h"
#include "win/wndproc.h"

namespace kalvora {
namespace {

// Ctrl or Shift as the thread's keyboard state has it, where GetKeyState reads it.
void holdKey(int vk, bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[vk] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}
void holdCtrl(bool down) {
    holdKey(VK_CONTROL, down);
}

bool topmost(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

RECT windowRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

int clientWidth(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r.right;
}

// Entries of one morning: "i + 1 =" giving i + 1, a minute apart.
std::vector<RollEntry> morning(int count) {
    std::vector<RollEntry> out;
    for (int i = 0; i < count; ++i) {
        RollEntry e;
        e.When = {2026, 12, 19, 9 + i / 60, i % 60, 0};
        e.Tape = std::to_string(i) + " + 1 =";
        e.Result = std::to_string(i + 1);
        out.push_back(e);
    }
    return out;
}

class RollWindow : public testing::Test {
  protected:
    void SetUp() override {
        // A folder of the test's own: the roll file lies beside the settings file.
        wchar_t temp[MAX_PATH], name[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        GetTempFileNameW(temp, L"klr", 0, name);
        DeleteFileW(name);
        folder = name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        iniPath = folder + L"\\Kalvora.ini";
        rollFile = folder + L"\\Kalvora-rulo.txt";
    }
    // The application and its main window at the outer corner (x, y), shown; the roll file
    // holds the entries first when some are given.
    void start(int x, int y, const std::vector<RollEntry>& entries = {}) {
        if (!entries.empty())
            std::ofstream(narrow(rollFile), std::ios::binary) << kRollBom << rollLines(entries);
        // As at start-up: the settings file as it is (none: every default), the temp path ASCII.
        a.initState(LoadSettingsFrom(narrow(iniPath)));
        a.initKeys(96);
        const HINSTANCE module = GetModuleHandleW(nullptr);
        ASSERT_TRUE(registerWindowClass(module, L"KalvoraPencereRuloTest"));
        bindApp(&a, &frames);
        const windowSize outer = outerSize(a.clientWidth(), a.clientHeight());
        main = CreateWindowExW(0, L"KalvoraPencereRuloTest", L"Kalvora", kWindowStyle, x, y,
                               outer.W, outer.H, nullptr, nullptr, module, nullptr);
        ASSERT_NE(main, nullptr);
        sys.setWindow(main);
        registerRollWindow(module, main, a);
        ShowWindow(main, SW_SHOW);
        SetForegroundWindow(main);
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() == main; }));
    }
    void TearDown() override {
        if (main) DestroyWindow(main);  // and the roll window it owns
        bindApp(nullptr, nullptr);
        DeleteFileW(iniPath.c_str());
        DeleteFileW(rollFile.c_str());
        RemoveDirectoryW(folder.c_str());
    }
    static std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

    bool pumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
        const DWORD start = GetTickCount();
        for (;;) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            if (done()) return true;
            if (GetTickCount() - start > ms) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    HWND roll() const { return theRollWindow().hwnd; }
    LRESULT key(HWND to, WPARAM vk) { return SendMessageW(to, WM_KEYDOWN, vk, 0); }
    void type(HWND to, const std::wstring& text) {
        for (wchar_t c : text)
            SendMessageW(to, WM_CHAR, c, 0);
    }
    // F6 in the main window: the roll opens with the focus.
    void openWithF6() {
        key(main, VK_F6);
        ASSERT_TRUE(a.roll.shown());
        ASSERT_NE(roll(), nullptr);
        ASSERT_TRUE(IsWindowVisible(roll()));
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() == roll(); }));
    }

    winPlatform sys;
    app a{sys};
    paintCache frames;
    HWND main = nullptr;
    std::wstring folder, iniPath, rollFile;
};

TEST_F(RollWindow, OpensBesideTheMainWindowAsHighAndItsWidthAtEachDpi) {
    start(100, 80);
    const RECT work = [] {
        RECT r{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    }();
    for (double dpi : {96.0, 144.0}) {
        SCOPED_TRACE(dpi);
        MoveWindow(main, 100, 80, windowRect(main).right - windowRect(main).left,
                   windowRect(main).bottom - windowRect(main).top, TRUE);
        if (dpi != 96) {
            // Moved to a monitor of 150 %: the system suggests a rectangle, the roll lays out
            // at the new dpi and goes there.
            RECT suggested{700, 60, 700 + 480, 60 + 900};
            SendMessageW(roll(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                         reinterpret_cast<LPARAM>(&suggested));
            EXPECT_EQ(theRollWindow().view.dpi, 144);
            const RECT got = windowRect(roll());
            EXPECT_EQ(got.left, 700);
            EXPECT_EQ(got.top, 60);
            EXPECT_EQ(got.right, 700 + 480);
            RECT client{};
            GetClientRect(roll(), &client);
            EXPECT_EQ(theRollWindow().view.height, client.bottom);
            EXPECT_EQ(theRollWindow().view.width, client.right);
            key(roll(), VK_ESCAPE);
            ASSERT_FALSE(a.roll.shown());
        }
        const RECT m = windowRect(main);
        openWithF6();
        RECT r = windowRect(roll());
        EXPECT_EQ(r.left, m.right);
        EXPECT_EQ(r.top, m.top);
        EXPECT_EQ(r.bottom, m.bottom);
        EXPECT_EQ(clientWidth(roll()), s(rollWidthUnits, dpi));
        EXPECT_EQ(theRollWindow().view.width, s(rollWidthUnits, dpi));

        // No room at the right of the work area: at the main window's left edge.
        key(roll(), VK_ESCAPE);
        ASSERT_FALSE(IsWindowVisible(roll()));
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() == main; }));
        const int width = m.right - m.left;
        MoveWindow(main, work.right - width - 20, 80, width, m.bottom - m.top, TRUE);
        const RECT moved = windowRect(main);
        openWithF6();
        r = windowRect(roll());
        EXPECT_EQ(r.right, moved.left);
        EXPECT_EQ(r.top, moved.top);
        EXPECT_EQ(r.bottom, moved.bottom);
        EXPECT_EQ(clientWidth(roll()), s(rollWidthUnits, dpi));
    }
    // It cannot be made narrower than its least width.
    SetWindowPos(roll(), nullptr, 0, 0, 50, 400, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(clientWidth(roll()), s(rollMinWidthUnits, 144));
}

TEST_F(RollWindow, KeysSelectRecallCopyAndCloseAndTypingReachesTheCalculator) {
    start(100, 80);
    type(main, L"12+7=");
    type(main, L"100-1=");
    type(main, L"6*7=");
    openWithF6();
    const std::vector<RollEntry>& entries = a.roll.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(theRollWindow().view.selected, -1);

    // Up from nothing selects the newest, then the one before it; Enter puts it on the display.
    key(roll(), VK_UP);
    EXPECT_EQ(theRollWindow().view.selected, 2);
    key(roll(), VK_UP);
    EXPECT_EQ(theRollWindow().view.selected, 1);
    key(roll(), VK_RETURN);
    EXPECT_EQ(a.calc->Display(), "99");
    // The recall hands the keyboard back to the calculator; F6 there gives it to the open roll
    // again rather than closing it.
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == main; }));
    EXPECT_TRUE(IsWindowVisible(roll()));
    key(main, VK_F6);
    EXPECT_TRUE(a.roll.shown());
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == roll(); }));
    key(roll(), VK_HOME);
    SendMessageW(roll(), WM_CHAR, L'\r', 0);  // Enter's character is not a second "="
    key(roll(), VK_RETURN);
    EXPECT_EQ(a.calc->Display(), "19");
    EXPECT_EQ(entries.size(), 3u);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == main; }));
    key(main, VK_F6);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == roll(); }));
    EXPECT_EQ(theRollWindow().view.selected, 0);  // the choice stays for another Enter or a copy

    // Ctrl+C copies the selected entry as the roll shows it, Ctrl+A then Ctrl+C the whole
    // roll's lines.
    holdCtrl(true);
    key(roll(), 'C');
    EXPECT_EQ(clipboardText(), L"12 + 7 = 19");
    key(roll(), 'A');
    key(roll(), 'C');
    holdCtrl(false);
    EXPECT_EQ(clipboardText(), *u16(rollLines(entries)));

    // Keys the roll does not answer are the calculator's: "+ 5 =" on the recalled 19, with
    // Backspace on the way; the main window is asked to repaint.
    type(roll(), L"+56");
    key(roll(), VK_BACK);
    type(roll(), L"=");
    EXPECT_EQ(a.calc->Display(), "24");
    EXPECT_TRUE(GetUpdateRect(main, nullptr, FALSE));
    EXPECT_EQ(GetFocus(), roll());
    // Backspace gave the selection up: Enter is "=" now, and Ctrl+C copies the display as the
    // main window's Ctrl+C does.
    EXPECT_EQ(theRollWindow().view.selected, -1);
    EXPECT_FALSE(theRollWindow().view.all);
    type(roll(), L"+1");
    key(roll(), VK_RETURN);
    EXPECT_EQ(a.calc->Display(), "25");
    holdCtrl(true);
    key(roll(), 'C');
    holdCtrl(false);
    EXPECT_EQ(clipboardText(), L"25");
    EXPECT_EQ(a.calc->Info, "Panoya kopyalandı: 25");

    // Esc closes it, and the focus goes back to the calculator.
    key(roll(), VK_ESCAPE);
    EXPECT_FALSE(a.roll.shown());
    EXPECT_FALSE(IsWindowVisible(roll()));
    EXPECT_TRUE(pumpUntil([&] { return GetFocus() == main; }));
    // The close box does the same as Esc; F6 in the roll too.
    openWithF6();
    SendMessageW(roll(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(a.roll.shown());
    openWithF6();
    key(roll(), VK_F6);
    EXPECT_FALSE(a.roll.shown());
    EXPECT_FALSE(IsWindowVisible(roll()));
}

// Space and Tab belong to the roll while it has the focus: neither presses the main window's
// focused key nor moves its focus, though its ring was shown when the roll took the focus.
TEST_F(RollWindow, SpaceAndTabInTheRollLeaveTheCalculatorAlone) {
    start(100, 80);
    const int seven = index(a.btnList, "7");
    a.focusButton(seven);
    openWithF6();
    ASSERT_TRUE(a.pointer.focusCues);
    key(roll(), VK_SPACE);
    type(roll(), L" ");
    key(roll(), VK_TAB);
    EXPECT_EQ(a.calc->Display(), "0");
    EXPECT_EQ(a.pointer.focus, seven);
    EXPECT_EQ(a.pointer.flash, -1);
    // Back in the main window, Space presses the key with the ring (at its release).
    key(roll(), VK_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == main; }));
    key(main, VK_SPACE);
    SendMessageW(main, WM_KEYUP, VK_SPACE, 0xC0000001);
    EXPECT_EQ(a.calc->Display(), "7");
}

TEST_F(RollWindow, ANewEntryWhileOpenIsScrolledToAndAClearedRollStartsAfresh) {
    start(100, 80, morning(40));
    openWithF6();
    rollWindow& w = theRollWindow();
    ASSERT_EQ(a.roll.entries().size(), 40u);
    ASSERT_GT(maxScroll(w.view, w.layout), 0);
    EXPECT_EQ(w.view.scroll, maxScroll(w.view, w.layout));  // opened at the newest
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    // The bar follows once the paper is painted.
    const auto barAt = [&](int pos) {
        return GetScrollInfo(roll(), SB_VERT, &si) && si.nPos == pos;
    };
    EXPECT_TRUE(pumpUntil([&] { return barAt(w.view.scroll); }));
    EXPECT_EQ(si.nMax + 1, w.layout.contentHeight);
    EXPECT_EQ(static_cast<int>(si.nPage), w.view.height);

    key(roll(), VK_HOME);
    EXPECT_EQ(w.view.scroll, 0);
    EXPECT_EQ(w.view.selected, 0);
    // The wheel and the scroll bar move the paper.
    SendMessageW(roll(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(w.view.scroll, 3 * s(rollEntryUnits, w.view.dpi));
    SendMessageW(roll(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(w.view.scroll, 0);

    // A calculation typed in the roll window: its entry at the end, and the end in sight.
    type(roll(), L"2*3=");
    ASSERT_EQ(a.roll.entries().size(), 41u);
    EXPECT_EQ(a.roll.entries().back().Result, "6");
    EXPECT_EQ(w.layout.entryRow.size(), 41u);
    EXPECT_EQ(w.view.scroll, maxScroll(w.view, w.layout));
    EXPECT_TRUE(pumpUntil([&] { return barAt(w.view.scroll); }));

    // A click on the newest entry (at the bottom) selects it; a double click recalls it.
    type(roll(), L"7");
    const rect last = entryPlace(w.view, w.layout, 40);
    const LPARAM at = MAKELPARAM(20, (last.T + last.B) / 2);
    SendMessageW(roll(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(roll(), WM_LBUTTONUP, 0, at);
    EXPECT_EQ(w.view.selected, 40);
    EXPECT_EQ(a.calc->Display(), "7");
    SendMessageW(roll(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    EXPECT_EQ(a.calc->Display(), "6");

    a.clearRoll();
    EXPECT_TRUE(a.roll.entries().empty());
    EXPECT_EQ(w.layout.contentHeight, 0);
    EXPECT_EQ(w.view.selected, -1);
    EXPECT_EQ(w.view.scroll, 0);
    // Nothing to move on an empty roll; typing goes on to the calculator.
    key(roll(), VK_UP);
    EXPECT_EQ(w.view.selected, -1);
    type(roll(), L"1+1=");
    EXPECT_EQ(a.roll.entries().size(), 1u);
    EXPECT_EQ(w.layout.entryRow.size(), 1u);
}

// What the open context menu shows, read from inside its loop by a timer, which then ends it.
struct menuSeen {
    bool modal = false;
    std::vector<std::wstring> texts;
    std::vector<bool> grayed;
    int separators = 0;
    app* a = nullptr;
    bool opened = false;
};
menuSeen seen;

void CALLBACK readMenu(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return;  // not open yet: the next tick
    KillTimer(nullptr, id);
    seen.opened = true;
    seen.modal = seen.a->modal;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            ++seen.separators;
            continue;
        }
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        seen.texts.push_back(text);
        seen.grayed.push_back((state & MF_GRAYED) != 0);
    }
    EndMenu();
}

TEST_F(RollWindow, ContextMenuRowsAreGreyedByWhatCanBeDoneAndOneMenuAtATime) {
    start(100, 80, morning(3));
    openWithF6();
    struct row {
        bool rightClickOnEntry;
        std::vector<bool> grayed;  // Kopyala, Tümünü kopyala, Dosyaya kaydet…, Ruloyu temizle
    };
    const row rows[] = {
        {false, {true, false, false, false}},  // from the keyboard, nothing selected
        {true, {false, false, false, false}},  // a right click on an entry selects it
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.rightClickOnEntry);
        seen = menuSeen{};
        seen.a = &a;
        LPARAM at = MAKELPARAM(static_cast<WORD>(-1), static_cast<WORD>(-1));
        if (r.rightClickOnEntry) {
            const rect e = entryPlace(theRollWindow().view, theRollWindow().layout, 1);
            POINT p{20, (e.T + e.B) / 2};
            ClientToScreen(roll(), &p);
            at = MAKELPARAM(p.x, p.y);
        }
        SetTimer(nullptr, 0, 30, readMenu);
        SendMessageW(roll(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(roll()), at);
        ASSERT_TRUE(seen.opened);
        EXPECT_TRUE(seen.modal);
        EXPECT_FALSE(a.modal);
        EXPECT_EQ(seen.texts,
                  (std::vector<std::wstring>{L"Kopyala", L"T\u00FCm\u00FCn\u00FC kopyala",
                                             L"Dosyaya kaydet\u2026", L"Ruloyu temizle"}));
        EXPECT_EQ(seen.separators, 1);
        EXPECT_EQ(seen.grayed, r.grayed);
        if (r.rightClickOnEntry) {
            EXPECT_EQ(theRollWindow().view.selected, 1);
        }
    }
    // While another menu or box of the program is open, none opens.
    a.modal = true;
    seen = menuSeen{};
    seen.a = &a;
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, readMenu);
    // Opened, the menu would hold the call until the timer ended it.
    SendMessageW(roll(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(roll()), MAKELPARAM(-1, -1));
    KillTimer(nullptr, timer);
    EXPECT_FALSE(seen.opened);
    a.modal = false;
    // An empty roll: only the menu, every row greyed.
    a.clearRoll();
    seen = menuSeen{};
    seen.a = &a;
    SetTimer(nullptr, 0, 30, readMenu);
    SendMessageW(roll(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(roll()), MAKELPARAM(-1, -1));
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.grayed, (std::vector<bool>{true, true, true, true}));
}

TEST_F(RollWindow, CtrlVAndShiftInsertPasteInBothWindows) {
    start(100, 80);
    ASSERT_TRUE(copyToClipboard(main, "1.234,56"));
    holdCtrl(true);
    key(main, 'V');
    SendMessageW(main, WM_CHAR, 0x16, 0);  // the control character that follows Ctrl+V
    holdCtrl(false);
    EXPECT_EQ(a.calc->Display(), "1.234,56");
    type(main, L"+");
    // In the roll window: passed on to the calculator, a right operand.
    openWithF6();
    ASSERT_TRUE(copyToClipboard(main, "\u20BA12,5"));
    holdKey(VK_SHIFT, true);
    key(roll(), VK_INSERT);
    holdKey(VK_SHIFT, false);
    EXPECT_EQ(a.calc->Display(), "12,5");
    type(roll(), L"=");
    EXPECT_EQ(a.calc->Display(), "1.247,06");
    // A clipboard without text: said, nothing else changes.
    ASSERT_TRUE(OpenClipboard(main));
    EmptyClipboard();
    CloseClipboard();
    holdCtrl(true);
    key(roll(), 'V');
    holdCtrl(false);
    EXPECT_EQ(a.calc->Info, "Panoda metin yok.");
    EXPECT_EQ(a.calc->Display(), "1.247,06");
}

TEST_F(RollWindow, CtrlTKeepsTheWindowOnTopAndANewStartRestoresIt) {
    start(100, 80, morning(1));
    a.restoreOnTop();
    EXPECT_FALSE(topmost(main));
    holdCtrl(true);
    key(main, 'T');
    holdCtrl(false);
    EXPECT_TRUE(topmost(main));
    EXPECT_EQ(a.calc->Info, "Her zaman \u00FCstte a\u00E7\u0131k.");
    // The roll, owned by the window, is kept on top with it.
    openWithF6();
    EXPECT_TRUE(topmost(roll()));
    EXPECT_TRUE(GetWindow(main, GW_OWNER) == nullptr && GetWindow(roll(), GW_OWNER) == main);

    // The next start, from the settings file this run left: on top from the start.
    app next{sys};
    next.initState(LoadSettingsFrom(narrow(iniPath)));
    next.initKeys(96);
    bindApp(&next, &frames);
    const windowSize outer = outerSize(next.clientWidth(), next.clientHeight());
    HWND again =
        CreateWindowExW(0, L"KalvoraPencereRuloTest", L"Kalvora", kWindowStyle, 140, 120, outer.W,
                        outer.H, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(again, nullptr);
    sys.setWindow(again);
    EXPECT_FALSE(topmost(again));
    next.restoreOnTop();
    ShowWindow(again, SW_SHOW);
    EXPECT_TRUE(topmost(again));
    // Off again: the flag goes, and so does the line.
    holdCtrl(true);
    key(again, 'T');
    holdCtrl(false);
    EXPECT_FALSE(topmost(again));
    EXPECT_EQ(next.calc->Info, "Her zaman \u00FCstte kapal\u0131.");
    EXPECT_EQ(LoadSettingsFrom(narrow(iniPath)).OnTop, false);
    DestroyWindow(again);
    bindApp(&a, &frames);
    sys.setWindow(main);
}

TEST_F(RollWindow, RestoredAtStartUpWithoutTakingTheFocus) {
    // rulo=1 from the last run: the roll opens beside the window, the calculator keeps the keys.
    std::ofstream(narrow(iniPath), std::ios::binary) << "rulo=1\r\n";
    start(100, 80, morning(2));
    ASSERT_TRUE(a.set->Roll);
    restoreRollWindow(a);
    ASSERT_NE(roll(), nullptr);
    EXPECT_TRUE(a.roll.shown());
    EXPECT_TRUE(IsWindowVisible(roll()));
    EXPECT_EQ(a.roll.entries().size(), 2u);
    pumpUntil([] { return true; });  // what the opening queued
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(windowRect(roll()).left, windowRect(main).right);
}

// A width the user drags the roll to (the end of a sizing loop) is kept in 96-dpi units, used
// at the next opening and at the next start; a move alone, or the narrowing the placement does,
// keeps nothing.
TEST_F(RollWindow, TheDraggedWidthIsKeptForTheNextOpeningAndStart) {
    start(100, 80, morning(3));
    openWithF6();
    const RECT r = windowRect(roll());
    SendMessageW(roll(), WM_EXITSIZEMOVE, 0, 0);  // moved, not sized
    EXPECT_EQ(a.set->RollWidth, rollWidthUnits);
    SetWindowPos(roll(), nullptr, 0, 0, (r.right - r.left) - 60, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(roll(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(a.set->RollWidth, rollWidthUnits - 60);
    std::ifstream in(narrow(iniPath), std::ios::binary);
    const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(ini.find("rulogenislik=240\r\n"), std::string::npos) << ini;

    key(roll(), VK_F6);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == main; }));
    openWithF6();
    EXPECT_EQ(clientWidth(roll()), 240);
    EXPECT_EQ(windowRect(roll()).left, windowRect(main).right);

    // A new start reads it back (the opening takes it from the settings, as above).
    EXPECT_EQ(LoadSettingsFrom(narrow(iniPath)).RollWidth, 240);
}

}  // namespace
}  // namespace kalvora
