#include "win/platform_win.h"

#include <cstring>
#include <system_error>
#include <thread>

#include "paint/areas.h"
#include "ui/app.h"
#include "ui/window_view.h"
#include "win/bound_context.h"
#include "win/help_box.h"
#include "win/ready_frame.h"
#include "win/roll_window.h"
#include "win/text_win.h"
#include "win/window_geometry.h"

namespace kalvora {

namespace {

// PlaySoundW and waveOutGetNumDevs from winmm.dll, resolved on first use; the program plays no
// sound without them.
using playSoundFn = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);
using deviceCountFn = UINT(WINAPI*)();

struct soundProcs {
    playSoundFn play = nullptr;
    deviceCountFn outputs = nullptr;
};

const soundProcs& soundProcsOf() {
    static const soundProcs procs = [] {
        // From the system folder only, so a winmm.dll planted beside the exe is never loaded;
        // kept for the run: sounds play from it.
        soundProcs p;
        if (HMODULE winmm = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            p.play = reinterpret_cast<playSoundFn>(
                reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundW")));
            p.outputs = reinterpret_cast<deviceCountFn>(
                reinterpret_cast<void*>(GetProcAddress(winmm, "waveOutGetNumDevs")));
        }
        return p;
    }();
    return procs;
}

// The SND_ flags of PlaySoundW: return at once, stay silent rather than fall back to the default
// sound, and read the first argument as a sound image in memory instead of a name.
constexpr DWORD sndAsync = 0x0001, sndNoDefault = 0x0002, sndMemory = 0x0004;

}  // namespace

void winPlatform::setTimer(int id, unsigned milliseconds) {
    // Without a window SetTimer would make a thread timer under another id: ask nothing then.
    if (HWND w = window.load()) SetTimer(w, static_cast<UINT_PTR>(id), milliseconds, nullptr);
}

void winPlatform::killTimer(int id) {
    if (HWND w = window.load()) KillTimer(w, static_cast<UINT_PTR>(id));
}

void winPlatform::invalidate() {
    HWND w = window.load();
    const app* a = bound().a;
    if (!repaints || !a) {
        if (w) InvalidateRect(w, nullptr, FALSE);
        return;
    }
    // The view is kept before the window exists too, so that its first repaints are partial.
    for (const rect& r : repaints->changes(viewOf(*a)))
        if (w) invalidateRect(r.L, r.T, r.R, r.B);
}

void winPlatform::invalidateRect(int left, int top, int right, int bottom) {
    const RECT r{left, top, right, bottom};
    if (HWND w = window.load()) InvalidateRect(w, &r, FALSE);
}

void winPlatform::setCapture() {
    if (HWND w = window.load()) SetCapture(w);
}

void winPlatform::releaseCapture() {
    // Acts on the calling thread's capture, so it needs no window handle.
    ReleaseCapture();
}

void winPlatform::trackLeave() {
    TRACKMOUSEEVENT t{};
    t.cbSize = sizeof t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = window.load();
    t.dwHoverTime = 0;
    // The request is good for one WM_MOUSELEAVE; after that message it must be made again.
    if (t.hwndTrack) TrackMouseEvent(&t);
}

bool winPlatform::ctrlDown() {
    // The high bit means held down, the low bit only toggles. The state is that of the last input
    // message the thread took, so it fits the event being handled.
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool winPlatform::shiftDown() {
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

void winPlatform::showFocusCues(bool shown) {
    // A top-level window asks for its own change; the default processing records it (and, on
    // Windows, confirms it with WM_UPDATEUISTATE), which the window procedure hands back.
    if (HWND w = window.load())
        SendMessageW(w, WM_CHANGEUISTATE, MAKEWPARAM(shown ? UIS_CLEAR : UIS_SET, UISF_HIDEFOCUS),
                     0);
}

void winPlatform::resizeClient(int width, int height) {
    HWND w = window.load();
    if (!w) return;
    // A window on the screen that changes its size (a switch to or from a scene theme): its
    // whole frame at the new size is painted on a thread of its own while the system resizes
    // the window (under Wine that takes about as long as the frame), and the paint message that
    // follows copies it. The view is the record's now (its theme and layout are final here); the
    // painter reads only that copy, and nothing paints on this thread until the join.
    const boundContext& b = bound();
    RECT client{};
    const bool paintAhead = b.a && b.frames && b.ready && !b.ready->bitmap && IsWindowVisible(w) &&
                            GetClientRect(w, &client) &&
                            (client.right != width || client.bottom != height);
    const windowView view = paintAhead ? viewOf(*b.a) : windowView{};
    if (!paintAhead || view.width != width || view.height != height) {
        fitClient(w, nullptr, width, height);
        return;
    }
    readyFrame frame;
    std::thread painter;
    try {
        painter = std::thread([&] { paintReady(view, *b.frames, frame); });
    } catch (const std::system_error&) {
        fitClient(w, nullptr, width, height);
        return;
    }
    fitClient(w, nullptr, width, height);
    painter.join();
    *b.ready = frame;
}

void winPlatform::moveClient(int left, int top, int width, int height) {
    const windowOrigin at{left, top};
    if (HWND w = window.load()) fitClient(w, &at, width, height);
}

windowPlace winPlatform::place() {
    HWND w = window.load();
    return w ? placeOf(w) : windowPlace{};
}

rect winPlatform::workAreaAt(int x, int y) {
    return kalvora::workAreaAt(POINT{x, y});
}

void winPlatform::postRatesReported(bool manual, bool ok) {
    // Posted, not sent, so the rate task's thread does not wait for the window. The manual flag
    // travels in wParam, the ok flag in lParam.
    if (HWND w = window.load()) PostMessageW(w, ratesReportedMessage, manual ? 1 : 0, ok ? 1 : 0);
}

std::tm tmFromSystemTime(const SYSTEMTIME& t) {
    std::tm out{};
    out.tm_year = t.wYear - 1900;
    out.tm_mon = t.wMonth - 1;
    out.tm_mday = t.wDay;
    out.tm_hour = t.wHour;
    out.tm_min = t.wMinute;
    out.tm_sec = t.wSecond;
    out.tm_wday = t.wDayOfWeek;
    static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // The Gregorian rule: 2000 was a leap year, 1900 was not.
    const bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
    // Counted from 0: 1 March 2024 gives 59 + 1 - 1 + 1 = 60, and 1 January gives 0.
    out.tm_yday = before[(t.wMonth - 1) % 12] + t.wDay - 1 + (leap && t.wMonth > 2 ? 1 : 0);
    out.tm_isdst = -1;
    return out;
}

std::tm winPlatform::localTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return tmFromSystemTime(t);
}

void winPlatform::findSoundOutput() {
    const soundProcs& procs = soundProcsOf();
    soundOutput = procs.outputs && procs.outputs() > 0;
}

void winPlatform::playSound(const std::vector<std::uint8_t>& wav) {
    const soundProcs& procs = soundProcsOf();
    // Without an output device there is nothing to hear; and under Wine an asynchronous sound
    // starts winmm's device thread, which makes a window and, finding no device, destroys it at
    // once: a window destroyed on another thread while the main thread makes a menu or a box can
    // take the new handle with it (the menu then fails to open).
    if (!procs.play || !soundOutput || wav.empty()) return;
    // The image must stay alive while it plays: the shell keeps it for the whole run.
    procs.play(reinterpret_cast<LPCWSTR>(wav.data()), nullptr, sndAsync | sndNoDefault | sndMemory);
}

bool copyToClipboard(HWND owner, const std::string& utf8) {
    const std::optional<std::wstring> text = u16(utf8);
    if (!text) return false;
    // The block is filled before the clipboard is emptied, so that a copy that cannot be made
    // leaves the clipboard's old content in place.
    const size_t bytes = (text->size() + 1) * sizeof(wchar_t);
    // SetClipboardData asks for movable memory. The size counts the terminator: three characters
    // take (3 + 1) * 2 = 8 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block) return false;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(p, text->c_str(), bytes);
    GlobalUnlock(block);
    if (!OpenClipboard(owner)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    // From here on the clipboard owns the block.
    const bool copied = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    // A refused block was not taken over by the system, so it is still this function's to free.
    if (!copied) GlobalFree(block);
    CloseClipboard();
    return copied;
}

bool winPlatform::setClipboardText(const std::string& utf8) {
    return copyToClipboard(window.load(), utf8);
}

std::optional<std::string> clipboardTextOf(HWND owner) {
    if (!OpenClipboard(owner)) return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(block))) {
            // Up to the zero that ends it, never past the block, however the block was filled.
            const size_t most = GlobalSize(block) / sizeof(wchar_t);
            size_t n = 0;
            while (n < most && units[n] != 0)
                ++n;
            text = fromU16(std::wstring_view(units, n));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

std::optional<std::string> winPlatform::clipboardText() {
    return clipboardTextOf(window.load());
}

void winPlatform::setTopmost(bool on) {
    // The owned roll window stays above its owner, so it goes along.
    if (HWND w = window.load())
        SetWindowPos(w, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

namespace {

// Appends the items to a pop-up menu; an item with items of its own becomes a submenu, which
// the menu owns from then on.
void appendItems(HMENU menu, const std::vector<menuItem>& items) {
    for (const menuItem& item : items) {
        if (item.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::wstring text = u16(item.text).value_or(L"");
        UINT flags = MF_STRING;
        if (item.grayed) flags |= MF_GRAYED;
        if (item.checked) flags |= MF_CHECKED;
        if (!item.items.empty()) {
            HMENU sub = CreatePopupMenu();
            if (!sub) continue;
            appendItems(sub, item.items);
            if (!AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str()))
                DestroyMenu(sub);
            continue;
        }
        AppendMenuW(menu, flags, static_cast<UINT_PTR>(item.id), text.c_str());
    }
}

}  // namespace

int trackMenu(HWND owner, const std::vector<menuItem>& items, POINT screen) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    appendItems(menu, items);
    const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                       screen.x, screen.y, 0, owner, nullptr));
    DestroyMenu(menu);
    return chosen;
}

int winPlatform::popupMenu(const std::vector<menuItem>& items, int x, int y) {
    HWND w = window.load();
    POINT at{x, y};
    if (w) ClientToScreen(w, &at);
    return trackMenu(w, items, at);
}

void winPlatform::messageBox(const std::string& text, const std::string& caption) {
    const std::wstring body = u16(text).value_or(L"");
    const std::wstring title = u16(caption).value_or(L"");
    showTextBox(window.load(), body, title);
}

int winPlatform::rollPopupMenu(const std::vector<menuItem>& items, int x, int y) {
    return rollWindowMenu(items, x, y);
}

bool winPlatform::rollQuestion(const std::string& text, const std::string& caption) {
    return rollWindowQuestion(text, caption);
}

std::optional<std::string> winPlatform::rollSavePath(const std::string& offeredName) {
    return rollWindowSavePath(offeredName);
}

void winPlatform::showRoll(bool shown) {
    showRollWindow(shown);
}

void winPlatform::rollChanged() {
    rollWindowChanged();
}

void winPlatform::focusRoll() {
    focusRollWindow();
}

contrastMode winPlatform::highContrast() {
    contrastMode mode;
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    // A failed query counts as high contrast off. The colours below are filled in either way.
    mode.on = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
              (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
    // GetSysColor answers in the COLORREF layout that the program's colours use.
    mode.colors.window = GetSysColor(COLOR_WINDOW);
    mode.colors.windowText = GetSysColor(COLOR_WINDOWTEXT);
    mode.colors.buttonFace = GetSysColor(COLOR_BTNFACE);
    mode.colors.buttonText = GetSysColor(COLOR_BTNTEXT);
    mode.colors.highlight = GetSysColor(COLOR_HIGHLIGHT);
    mode.colors.highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    mode.colors.grayText = GetSysColor(COLOR_GRAYTEXT);
    return mode;
}

}  // namespace kalvora
