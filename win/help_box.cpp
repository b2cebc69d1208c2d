#include "win/help_box.h"

#include <algorithm>
#include <vector>

#include "ui/window_fit.h"
#include "win/dpi_win.h"
#include "win/window_geometry.h"

namespace kalvora {

namespace {

constexpr int textId = 100;

// The work area of the monitor that holds most of the window, else of the primary monitor.
rect workOf(HWND hwnd) {
    RECT r{};
    if (hwnd && GetWindowRect(hwnd, &r)) return workAreaAt(POINT{(r.left + r.right) / 2, r.top});
    return workAreaAt(POINT{0, 0});
}

// The message box is looked at after its own WM_INITDIALOG has sized and placed it, while it is
// still hidden: one that cannot lie within the work area ends there, unseen, and the program's
// own box takes its place; one that can is moved into it.
struct boxWatch {
    HHOOK hook = nullptr;
    rect work;
    bool seen = false;      // the message box's first WM_INITDIALOG has been looked at
    bool tooLarge = false;  // it was ended before it showed
};
thread_local boxWatch* watching = nullptr;

LRESULT CALLBACK afterMessage(int code, WPARAM wParam, LPARAM lParam) {
    boxWatch* w = watching;
    const LRESULT next = CallNextHookEx(w ? w->hook : nullptr, code, wParam, lParam);
    if (code == HC_ACTION && w && !w->seen) {
        const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (m->message == WM_INITDIALOG) {
            w->seen = true;
            RECT r{};
            GetWindowRect(m->hwnd, &r);
            if (const std::optional<rect> at =
                    withinWork(rect{r.left, r.top, r.right, r.bottom}, w->work)) {
                if (at->L != r.left || at->T != r.top)
                    SetWindowPos(m->hwnd, nullptr, at->L, at->T, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                // Ended before it shows. Wine still shows a dialog ended in its WM_INITDIALOG
                // for a moment before it destroys it: far off every screen and a pixel in size,
                // that moment shows nothing.
                w->tooLarge = true;
                SetWindowPos(m->hwnd, HWND_BOTTOM, -32000, -32000, 1, 1, SWP_NOACTIVATE);
                EndDialog(m->hwnd, IDCANCEL);
            }
            // Nothing more to watch: the hook goes at once, so that the box's life and its
            // closing (where Wine gives the focus back to the owner) run without it. Under Wine
            // a hook left in place until the box had closed now and then kept the X focus from
            // coming back to the main window.
            UnhookWindowsHookEx(w->hook);
            w->hook = nullptr;
        }
    }
    return next;
}

// --- The program's own box. ---

struct ownBox {
    const std::wstring* text = nullptr;
    HWND owner = nullptr;
    HFONT font = nullptr;
};

// The screen's pixels per logical inch, at which the system gives its fonts.
unsigned systemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 0;
}

HFONT messageFont(unsigned dpi) {
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof m;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) return nullptr;
    // The system's message font is given at the system's dpi; the box follows the owner's.
    const unsigned system = systemDpi();
    if (system != 0 && dpi != 0 && system != dpi)
        m.lfMessageFont.lfHeight =
            MulDiv(m.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(system));
    return CreateFontIndirectW(&m.lfMessageFont);
}

// The text's size in the font, each line whole (no wrapping).
SIZE textSize(HWND hwnd, HFONT font, const std::wstring& text) {
    SIZE size{0, 0};
    HDC dc = GetDC(hwnd);
    if (!dc) return size;
    HGDIOBJ old =
        SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_EDITCONTROL);
    size.cx = r.right;
    size.cy = r.bottom;
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size;
}

void layOutOwnBox(HWND box, ownBox& b) {
    const unsigned dpi = windowDpi(b.owner ? b.owner : box);
    const auto px = [&](int units) { return MulDiv(units, dpi ? static_cast<int>(dpi) : 96, 96); };
    b.font = messageFont(dpi);
    HWND field = GetDlgItem(box, textId), ok = GetDlgItem(box, IDOK);
    for (HWND c : {field, ok})
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(b.font), FALSE);

    const rect work = workOf(b.owner);
    const SIZE text = textSize(box, b.font, *b.text);
    const int margin = px(12), buttonW = px(88), buttonH = px(26);
    // The field: the text with the edit control's own margins and a scroll bar beside it.
    const int fieldW = text.cx + px(12) + metricForDpi(SM_CXVSCROLL, dpi);
    const int fieldH = text.cy + px(8);
    RECT outer{0, 0, fieldW + 2 * margin, fieldH + buttonH + 3 * margin};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    // Cut to the work area: the field scrolls what does not fit.
    const int w = std::min<int>(outer.right - outer.left, work.R - work.L);
    const int h = std::min<int>(outer.bottom - outer.top, work.B - work.T);
    const screenPoint at = centredIn(work, w, h);
    SetWindowPos(box, nullptr, at.X, at.Y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(box, &client);
    const int innerW = std::max(0, static_cast<int>(client.right) - 2 * margin);
    const int innerH = std::max(0, static_cast<int>(client.bottom) - buttonH - 3 * margin);
    MoveWindow(field, margin, margin, innerW, innerH, FALSE);
    MoveWindow(ok, (client.right - buttonW) / 2, client.bottom - margin - buttonH, buttonW, buttonH,
               FALSE);
    SetWindowTextW(field, b.text->c_str());
}

INT_PTR CALLBACK ownBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* b = reinterpret_cast<ownBox*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            b = reinterpret_cast<ownBox*>(lParam);
            SetWindowLongPtrW(box, DWLP_USER, lParam);
            layOutOwnBox(box, *b);
            // The keyboard in the text, where the arrows and PageDown scroll it; Enter and Esc
            // still close the box (a dialog's default button and its cancel).
            HWND field = GetDlgItem(box, textId);
            SetFocus(field);
            SendMessageW(field, EM_SETSEL, 0, 0);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(box, LOWORD(wParam));
                return TRUE;
            }
            break;
        case WM_DESTROY:
            if (b && b->font) {
                DeleteObject(b->font);
                b->font = nullptr;
            }
            break;
    }
    return FALSE;
}

// A dialog template in memory: the box, then the text field and the button (their places are
// set in WM_INITDIALOG, in pixels).
class dialogTemplate {
  public:
    void dialog(DWORD style, short items, const std::wstring& title) {
        DLGTEMPLATE d{};
        d.style = style;
        d.cdit = items;
        d.cx = 100;
        d.cy = 100;
        add(&d, sizeof d);
        word(0);  // no menu
        word(0);  // the dialog class
        text(title);
    }
    void item(DWORD style, WORD id, WORD atom, const std::wstring& title) {
        align();
        DLGITEMTEMPLATE i{};
        i.style = style | WS_CHILD | WS_VISIBLE;
        i.cx = 10;
        i.cy = 10;
        i.id = id;
        add(&i, sizeof i);
        word(0xFFFF);
        word(atom);
        text(title);
        word(0);  // no creation data
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(data_.data()); }

  private:
    void add(const void* p, std::size_t n) {
        const auto* bytes = static_cast<const WORD*>(p);
        data_.insert(data_.end(), bytes, bytes + n / sizeof(WORD));
    }
    void word(WORD w) { data_.push_back(w); }
    void text(const std::wstring& s) {
        for (wchar_t c : s)
            word(static_cast<WORD>(c));
        word(0);
    }
    void align() {
        if (data_.size() % 2) word(0);  // items start on a DWORD boundary
    }
    std::vector<WORD> data_;
};

}  // namespace

void showOwnTextBox(HWND owner, const std::wstring& text, const std::wstring& caption) {
    dialogTemplate t;
    t.dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 2, caption);
    t.item(WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
           textId, 0x0081, L"");
    t.item(WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 0x0080, L"Tamam");
    ownBox b;
    b.text = &text;
    b.owner = owner;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), owner, ownBoxProc,
                            reinterpret_cast<LPARAM>(&b));
}

void showTextBox(HWND owner, const std::wstring& text, const std::wstring& caption) {
    boxWatch watch;
    watch.work = workOf(owner);
    watch.hook = SetWindowsHookExW(WH_CALLWNDPROCRET, afterMessage, nullptr, GetCurrentThreadId());
    watching = &watch;
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_ICONINFORMATION | MB_OK);
    watching = nullptr;
    if (watch.hook) UnhookWindowsHookEx(watch.hook);
    if (watch.tooLarge) showOwnTextBox(owner, text, caption);
}

}  // namespace kalvora
