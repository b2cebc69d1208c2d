#include "win/roll_window.h"

#include <algorithm>
#include <vector>

#include "core/keys.h"
#include "paint/roll_paint.h"
#include "ui/app.h"
#include "ui/dpi.h"
#include "ui/frame_layout.h"
#include "ui/keymap.h"
#include "win/bound_context.h"
#include "win/dpi_win.h"
#include "win/platform_win.h"
#include "win/roll_accessible.h"
#include "win/save_dialog.h"
#include "win/surface_gdi.h"
#include "win/text_win.h"
#include "win/window_geometry.h"
#include "win/wndproc.h"

namespace kalvora {

namespace {

constexpr wchar_t kRollClass[] = L"KalvoraRulo";
// Resizable, with a scroll bar that is always there (greyed when everything is in sight), so
// the client width does not change with the number of entries; no maximise box: a roll is a
// strip beside the calculator.
constexpr DWORD kRollStyle = (WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX) | WS_VSCROLL;

// Posted by a paint that left the scroll bar behind the paper: the bar is brought up to date
// after the paper is on the screen, so a scroll step shows the entries first (under Wine the
// bar's redraw costs more than the paper's).
constexpr UINT scrollBarMessage = 0x8011;

int px(const rollWindow& w, double units) {
    return s(units, w.view.dpi);
}

// What the frame and the scroll bar add to the client width: as drawn when the window has a
// client area, else as the system would draw them at the dpi.
int frameWidth(HWND hwnd, double dpi) {
    RECT outer{}, client{};
    if (GetWindowRect(hwnd, &outer) && GetClientRect(hwnd, &client) && client.right > 0)
        return (outer.right - outer.left) - client.right;
    RECT r{0, 0, 100, 100};
    AdjustWindowRectEx(&r, kRollStyle, FALSE, 0);
    return (r.right - r.left) - 100 + metricForDpi(SM_CXVSCROLL, static_cast<unsigned>(dpi));
}

void updateScrollBar(rollWindow& w) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = std::max(0, w.layout.contentHeight - 1);
    si.nPage = static_cast<UINT>(std::max(0, w.view.height));
    si.nPos = w.view.scroll;
    SetScrollInfo(w.hwnd, SB_VERT, &si, TRUE);
    w.barMax = si.nMax;
    w.barPage = static_cast<int>(si.nPage);
    w.barPos = si.nPos;
}

bool barBehind(const rollWindow& w) {
    return w.barMax != std::max(0, w.layout.contentHeight - 1) ||
           w.barPage != std::max(0, w.view.height) || w.barPos != w.view.scroll;
}

void repaint(rollWindow& w) {
    InvalidateRect(w.hwnd, nullptr, FALSE);
}

// The rows at the view's dpi and width: a tape too long for its line takes more of them, as
// the painter breaks it (measured on a memory DC with the roll's own fonts).
void layOut(rollWindow& w, const app& a) {
    HDC dc = CreateCompatibleDC(nullptr);
    {
        gdiSurface surface(dc);
        w.view.recordingOff = !a.set->RollRecord;
        w.layout = layoutRoll(a.roll.entries(), w.view.dpi,
                              rollTapeLines(w.frames, surface, w.view.dpi, w.view.width),
                              w.view.recordingOff);
    }
    if (dc) DeleteDC(dc);
    w.shownAdded = a.roll.added();
    clampScroll(w.view, w.layout);
}

void readClient(rollWindow& w) {
    RECT client{};
    GetClientRect(w.hwnd, &client);
    w.view.width = client.right;
    w.view.height = client.bottom;
}

// The roll's dpi: its monitor's, scaled as the main window's layout is scaled down from its own
// monitor's (the window fit a small screen), so both show their texts at one size.
double rollDpi(unsigned own, const app& a) {
    const double monitor = own ? own : a.screenDpi;
    const double scale = a.screenDpi > 0 && a.dpi > 0 ? a.dpi / a.screenDpi : 1.0;
    return usableDpi(monitor * scale);
}

// Beside the owner, as high as it, the width the user gave it (rollPlace); moving it to another
// monitor may change its dpi on the way (WM_DPICHANGED), and then it is placed once more at the
// new one.
void place(rollWindow& w, const app& a) {
    for (int pass = 0; pass < 2; ++pass) {
        const double dpi = w.view.dpi;
        const windowPlace main = placeOf(bound().owner);
        RECT outer{};
        if (!GetWindowRect(bound().owner, &outer)) return;
        POINT client{0, 0};
        ClientToScreen(bound().owner, &client);
        const rect mainRect{outer.left, outer.top, outer.right, outer.bottom};
        const rect work =
            main.work.R > main.work.L ? main.work : workAreaAt(POINT{outer.left, outer.top});
        const int frame = frameWidth(w.hwnd, dpi);
        const int width = px(w, a.set->RollWidth) + frame;
        const int least = px(w, rollMinWidthUnits) + frame;
        const int displayBottom = client.y + displayBezel(a.dpi).B;
        const rect at = rollPlace(mainRect, displayBottom, work, width, least);
        SetWindowPos(w.hwnd, nullptr, at.L, at.T, at.R - at.L, at.B - at.T,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (w.view.dpi == dpi) break;
    }
    readClient(w);
    w.openedWidth = w.view.width;
}

void setIcons(HWND hwnd, unsigned dpi) {
    if (HICON large = windowIcon(metricForDpi(SM_CXICON, dpi)))
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    if (HICON small = windowIcon(metricForDpi(SM_CXSMICON, dpi)))
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

bool create(rollWindow& w, app& a) {
    const std::wstring title = u16("Kağıt rulo").value_or(L"");
    w.hwnd = CreateWindowExW(0, kRollClass, title.c_str(), kRollStyle, 0, 0, 100, 100,
                             bound().owner, nullptr, bound().module, nullptr);
    if (!w.hwnd) return false;
    const unsigned own = windowDpi(w.hwnd);
    w.monitorDpi = own ? own : static_cast<unsigned>(a.screenDpi);
    setIcons(w.hwnd, w.monitorDpi);
    return true;
}

void open(rollWindow& w, app& a) {
    if (!w.hwnd && !create(w, a)) {
        // Without a window the roll stays closed; F6 tries again.
        a.roll.notOpened();
        return;
    }
    w.view.selected = -1;
    w.view.all = false;
    // The main window's layout may have changed since the last opening (a scene theme, a new
    // work area): the text size follows it.
    w.view.dpi = rollDpi(w.monitorDpi, a);
    place(w, a);
    layOut(w, a);
    scrollToEnd(w.view, w.layout);
    repaint(w);
    rollAccessibleReset(w.hwnd);
    ShowWindow(w.hwnd, bound().rollActivates ? SW_SHOW : SW_SHOWNOACTIVATE);
    if (bound().rollActivates) SetForegroundWindow(w.hwnd);
}

void close(rollWindow& w) {
    if (!w.hwnd || !IsWindowVisible(w.hwnd)) return;
    const bool active = GetActiveWindow() == w.hwnd;
    ShowWindow(w.hwnd, SW_HIDE);
    // The focus goes back to the calculator, not to whatever window lies below.
    if (active && bound().owner) SetForegroundWindow(bound().owner);
}

void onPaint(HWND hwnd, const app& a, rollWindow& w) {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(hwnd, &ps);
    w.view.contrast = a.looks.contrast;
    const int width = w.view.width, height = w.view.height;
    if (target && width > 0 && height > 0) {
        // The whole client area into a back buffer, then one copy of what the update covers.
        HDC memory = CreateCompatibleDC(target);
        HBITMAP bitmap = memory ? CreateCompatibleBitmap(target, width, height) : nullptr;
        if (bitmap) {
            HGDIOBJ old = SelectObject(memory, bitmap);
            {
                gdiSurface surface(memory);
                paintRoll(a.roll.entries(), w.layout, w.view, w.frames, surface);
            }
            const RECT& r = ps.rcPaint;
            BitBlt(target, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top,
                   SRCCOPY);
            SelectObject(memory, old);
            DeleteObject(bitmap);
        }
        if (memory) DeleteDC(memory);
    }
    EndPaint(hwnd, &ps);
    // Whatever moved the paper (a key, the wheel, a screen reader's selection), the bar follows.
    if (barBehind(w)) PostMessageW(hwnd, scrollBarMessage, 0, 0);
}

void selectionMoved(rollWindow& w) {
    repaint(w);
    rollAccessibleSelected(w.hwnd, w.view.all ? -1 : w.view.selected);
}

// The selected entry onto the display; the keyboard goes back to the main window, where the
// calculation goes on (the roll stays open).
void recall(app& a, const rollWindow& w) {
    a.recallEntry(w.view.selected);
    if (bound().owner) SetForegroundWindow(bound().owner);
}

// The status line may have changed outside the main window's messages (a save says how it
// went): one message there lets screen readers hear it, as after a key in that window.
void statusMayHaveChanged() {
    if (bound().owner) PostMessageW(bound().owner, WM_NULL, 0, 0);
}

void onKey(HWND hwnd, app& a, rollWindow& w, WPARAM wParam, LPARAM lParam) {
    const unsigned vk = static_cast<unsigned>(wParam);
    const int selected = w.view.selected;
    const bool all = w.view.all;
    // The keys the command table binds to the roll (F6) and to copying (Ctrl+C) mean the same
    // here, on the roll: F6 closes it, Ctrl+C copies its selection.
    const std::optional<command> table = keyCommand(vk, a.sys.ctrlDown(), a.sys.shiftDown());
    if (table == command::roll) {
        a.showRoll(false);
        return;
    }
    if (table == command::copy) {
        a.copyRollSelection(w.view);
        return;
    }
    switch (rollKey(w.view, w.layout, vk, a.sys.ctrlDown())) {
        case rollAction::moved:
            selectionMoved(w);
            return;
        case rollAction::recall:
            recall(a, w);
            return;
        case rollAction::copy:
            a.copyRollSelection(w.view);
            return;
        case rollAction::save:
            a.saveRollAs();
            statusMayHaveChanged();
            return;
        case rollAction::close:
            a.showRoll(false);
            return;
        case rollAction::handled:
            return;
        case rollAction::none:
            // A key for the calculator gave the selection up.
            if (w.view.selected != selected || w.view.all != all) selectionMoved(w);
            break;
    }
    // Tab and Space move and press the main window's keyboard focus, whose ring is hidden while
    // the roll has the focus: those stay here. Every other key is the calculator's.
    if (vk == VK_TAB || vk == VK_SPACE) {
        DefWindowProcW(hwnd, WM_KEYDOWN, wParam, lParam);
        return;
    }
    if (!a.onKeyDown(vk, (lParam & (1 << 30)) != 0))
        DefWindowProcW(hwnd, WM_KEYDOWN, wParam, lParam);
}

void onScroll(rollWindow& w, WPARAM wParam) {
    const int row = px(w, rollEntryUnits);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_TRACKPOS;
    int to = w.view.scroll;
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            to -= row;
            break;
        case SB_LINEDOWN:
            to += row;
            break;
        case SB_PAGEUP:
            to -= std::max(row, w.view.height);
            break;
        case SB_PAGEDOWN:
            to += std::max(row, w.view.height);
            break;
        case SB_TOP:
            to = 0;
            break;
        case SB_BOTTOM:
            to = maxScroll(w.view, w.layout);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The 32-bit position, not the 16 bits of wParam.
            if (GetScrollInfo(w.hwnd, SB_VERT, &si)) to = si.nTrackPos;
            break;
        default:
            return;
    }
    w.view.scroll = std::clamp(to, 0, maxScroll(w.view, w.layout));
    repaint(w);
}

// The context menu: at the pointer, after a right click has selected what lies under it; from
// the keyboard at the selected entry. What it offers and does is the shell's (app::rollMenu).
void onContextMenu(HWND hwnd, app& a, rollWindow& w, LPARAM lParam) {
    if (a.modal) return;  // a menu or box of the program is open already
    POINT at{mouseX(lParam), mouseY(lParam)};
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: at the selected entry's lower left, within the client area.
        const rect r = entryPlace(w.view, w.layout, w.view.selected);
        at.x = px(w, rollMarginUnits);
        at.y = r.B > r.T ? std::clamp(r.B, 0, w.view.height) : 0;
    } else {
        ScreenToClient(hwnd, &at);
        const int before = w.view.selected;
        const bool all = w.view.all;
        rollRightClick(w.view, w.layout, at.x, at.y);
        if (w.view.selected != before || w.view.all != all) selectionMoved(w);
    }
    a.rollMenu(w.view, at.x, at.y);
    statusMayHaveChanged();  // "Dosyaya kaydet…" says how it went
}

void onDpiChanged(HWND hwnd, app& a, rollWindow& w, WPARAM wParam, LPARAM lParam) {
    w.monitorDpi = LOWORD(wParam);
    const double dpi = rollDpi(w.monitorDpi, a);
    const bool atEnd = w.view.scroll >= maxScroll(w.view, w.layout);
    const int oldHeight = std::max(1, w.layout.contentHeight);
    const int oldScroll = w.view.scroll;
    w.view.dpi = dpi;
    layOut(w, a);
    setIcons(hwnd, w.monitorDpi);
    if (const std::optional<RECT> r = suggestedRect(lParam))
        SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    readClient(w);
    w.openedWidth = w.view.width;
    // The same part of the paper in sight: the end, the selection, or the same share of it.
    if (atEnd)
        scrollToEnd(w.view, w.layout);
    else if (w.view.selected >= 0)
        showEntry(w.view, w.layout, w.view.selected);
    else
        w.view.scroll = static_cast<int>(static_cast<long long>(oldScroll) *
                                         w.layout.contentHeight / oldHeight);
    clampScroll(w.view, w.layout);
    repaint(w);
}

LRESULT handleMessage(HWND hwnd, app& a, rollWindow& w, UINT message, WPARAM wParam,
                      LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            a.showRoll(false);  // hidden, kept for the next opening
            return 0;
        case WM_DESTROY: {
            rollAccessibleDestroyed(hwnd);
            HDC dc = CreateCompatibleDC(nullptr);
            gdiSurface surface(dc);
            releaseCache(w.frames, surface);
            if (dc) DeleteDC(dc);
            w = rollWindow{};
            return 0;
        }
        case WM_PAINT:
            onPaint(hwnd, a, w);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painting covers every pixel
        case WM_SIZE: {
            const bool atEnd = w.view.scroll >= maxScroll(w.view, w.layout);
            const bool wider = w.view.width != LOWORD(lParam);
            w.view.width = LOWORD(lParam);
            w.view.height = HIWORD(lParam);
            if (wider) layOut(w, a);  // long tapes break at other places
            if (atEnd) scrollToEnd(w.view, w.layout);
            clampScroll(w.view, w.layout);
            repaint(w);  // texts are right-aligned: the whole paper moves with the width
            return 0;
        }
        case WM_EXITSIZEMOVE: {
            // The width the user dragged it to is kept for the next opening (a move alone keeps
            // the width as it was).
            RECT client{};
            if (GetClientRect(hwnd, &client) && client.right > 0 &&
                rollWidthOf(client.right, w.view.dpi) != rollWidthOf(w.openedWidth, w.view.dpi))
                a.setRollWidth(rollWidthOf(client.right, w.view.dpi));
            w.openedWidth = client.right;
            break;
        }
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize.x = px(w, rollMinWidthUnits) + frameWidth(hwnd, w.view.dpi);
            return 0;
        }
        case WM_KEYDOWN:
            onKey(hwnd, a, w, wParam, lParam);
            return 0;
        case WM_CHAR:
            // Control characters come with key-downs the roll answered or passed on already.
            a.onChar(static_cast<unsigned>(wParam & 0xFFFF));
            return 0;
        case WM_MOUSEWHEEL:
            if (rollWheel(w.view, w.layout, GET_WHEEL_DELTA_WPARAM(wParam)) == rollAction::moved)
                repaint(w);
            return 0;
        case WM_LBUTTONDOWN:
            // A click selects, as in a list; only a double click recalls (so the click that
            // dismisses a menu, or one meant to look, puts nothing on the display).
            if (rollClick(w.view, w.layout, mouseX(lParam), mouseY(lParam)) == rollAction::moved)
                selectionMoved(w);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (rollDoubleClick(w.view, w.layout, mouseX(lParam), mouseY(lParam)) ==
                rollAction::recall) {
                selectionMoved(w);
                recall(a, w);
            }
            return 0;
        case WM_VSCROLL:
            onScroll(w, wParam);
            return 0;
        case scrollBarMessage:
            if (barBehind(w)) updateScrollBar(w);
            return 0;
        case WM_CONTEXTMENU:
            onContextMenu(hwnd, a, w, lParam);
            return 0;
        case WM_DPICHANGED:
            onDpiChanged(hwnd, a, w, wParam, lParam);
            return 0;
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
            // The main window reads the high-contrast mode; the roll paints with it.
            InvalidateRect(hwnd, nullptr, FALSE);
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

rollWindow& theRollWindow() {
    static rollWindow w;
    return w;
}

void registerRollWindow(HINSTANCE module, HWND owner, app& a) {
    rollWindow& w = theRollWindow();
    if (w.hwnd && bound().owner != owner) DestroyWindow(w.hwnd);
    bound().module = module;
    bound().owner = owner;
    bound().a = &a;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = rollWndProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // painting covers every pixel
    wc.lpszClassName = kRollClass;
    RegisterClassExW(&wc);  // once a run; a second call finds the class there
}

void showRollWindow(bool shown) {
    if (!bound().a) return;
    rollWindow& w = theRollWindow();
    if (shown)
        open(w, *bound().a);
    else
        close(w);
}

void rollWindowChanged() {
    rollWindow& w = theRollWindow();
    if (!bound().a || !w.hwnd || !IsWindowVisible(w.hwnd)) return;  // laid out when it opens
    const app& a = *bound().a;
    const std::size_t before = w.shownAdded;
    const std::size_t added = a.roll.added();
    const int count = static_cast<int>(a.roll.entries().size());
    layOut(w, a);
    if (added < before || count == 0) {
        // Emptied (and perhaps filled again since): a fresh list.
        w.view.selected = -1;
        w.view.all = false;
        w.view.scroll = 0;
        scrollToEnd(w.view, w.layout);
        rollAccessibleReset(w.hwnd);
    } else if (added > before) {
        scrollToEnd(w.view, w.layout);
        const int fresh = static_cast<int>(std::min<std::size_t>(added - before, count));
        for (int i = count - fresh; i < count; ++i)
            rollAccessibleAdded(w.hwnd, i);
    }
    repaint(w);
}

void focusRollWindow() {
    rollWindow& w = theRollWindow();
    if (w.hwnd && IsWindowVisible(w.hwnd)) SetForegroundWindow(w.hwnd);
}

int rollWindowMenu(const std::vector<menuItem>& items, int x, int y) {
    const rollWindow& w = theRollWindow();
    if (!w.hwnd) return 0;
    POINT at{x, y};
    ClientToScreen(w.hwnd, &at);
    return trackMenu(w.hwnd, items, at);
}

bool rollWindowQuestion(const std::string& text, const std::string& caption) {
    const rollWindow& w = theRollWindow();
    if (!w.hwnd) return false;
    const std::wstring body = u16(text).value_or(L"");
    const std::wstring title = u16(caption).value_or(L"");
    return MessageBoxW(w.hwnd, body.c_str(), title.c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

std::optional<std::string> rollWindowSavePath(const std::string& offeredName) {
    const rollWindow& w = theRollWindow();
    if (!w.hwnd) return std::nullopt;
    return askSavePath(w.hwnd, offeredName);
}

void restoreRollWindow(app& a) {
    bound().rollActivates = false;
    a.restoreRoll();
    bound().rollActivates = true;
}

LRESULT CALLBACK rollWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    rollWindow& w = theRollWindow();
    // The handle is known from the window's first own message, before CreateWindowExW returns;
    // what comes before it and after WM_DESTROY is the system's.
    if (!w.hwnd && message == WM_NCCREATE) w.hwnd = hwnd;
    if (!bound().a || hwnd != w.hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
    app& a = *bound().a;
    LRESULT result = 0;
    if (rollAccessibleMessage(hwnd, a, w, message, wParam, lParam, result)) return result;
    return handleMessage(hwnd, a, w, message, wParam, lParam);
}

}  // namespace kalvora
