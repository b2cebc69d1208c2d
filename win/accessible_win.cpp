#include "win/accessible_win.h"

#include <oleacc.h>

#include <string>
#include <vector>

#include "core/keys.h"
#include "ui/accessibility.h"
#include "ui/app.h"
#include "win/accessible_common.h"

namespace kalvora {

namespace {

// Child ids: 0 is the client itself, node i is child i + 1.
constexpr long nodeCount = accFirstKey + 42;

// The spatial direction of a navigation, or false for the others.
bool spatialDirection(long navDir, direction& d) {
    switch (navDir) {
        case NAVDIR_UP:
            d = direction::up;
            return true;
        case NAVDIR_DOWN:
            d = direction::down;
            return true;
        case NAVDIR_LEFT:
            d = direction::left;
            return true;
        case NAVDIR_RIGHT:
            d = direction::right;
            return true;
        default:
            return false;
    }
}

// Raises the focus event when the reader's focus (accFocus) is not on the node it was last
// raised for.
void followFocus(HWND hwnd, int now);

// The client area's object. The window's thread owns it; its methods read the application
// record through the window it belongs to until disconnect() (the window is gone), then fail.
class clientAccessible final : public simpleAccessible {
  public:
    clientAccessible(HWND hwnd, app& a) : simpleAccessible(hwnd, a) {}
    // A reader gave the focus to the client itself: it keeps it while the keyboard focus stays
    // on the node it was on then (accFocus); -2 when the client does not hold it.
    int selfFocusedAt = -2;

    // --- IAccessible: what the main window answers of its own ---
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return noText(name, hr);
        if (id == CHILDID_SELF) return giveText(accWindowName, name, true);
        return giveText(node(id).name, name, true);
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return noText(value, hr);
        if (id - 1 != accDisplay) return noText(value, S_FALSE);
        return giveText(node(id).value, value, true);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return noText(text, hr);
        if (id == CHILDID_SELF) return noText(text, S_FALSE);
        return giveText(node(id).description, text, false);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
        long id = 0;
        if (HRESULT hr = variantFor(role, child, id); hr != S_OK) return hr;
        role->vt = VT_I4;
        if (id == CHILDID_SELF)
            role->lVal = ROLE_SYSTEM_CLIENT;
        else
            role->lVal = node(id).role == accRole::pushButton ? ROLE_SYSTEM_PUSHBUTTON
                                                              : ROLE_SYSTEM_STATICTEXT;
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
        long id = 0;
        if (HRESULT hr = variantFor(state, child, id); hr != S_OK) return hr;
        const bool focused = GetFocus() == hwnd_;
        long s = 0;
        if (id == CHILDID_SELF) {
            s = STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0);
        } else {
            const int i = static_cast<int>(id - 1);
            const accNode n = node(id);
            if (n.role == accRole::staticText) s |= STATE_SYSTEM_READONLY;
            if (focusable(i)) s |= STATE_SYSTEM_FOCUSABLE;
            if (focused && i == accFocus(viewOf(*app_))) s |= STATE_SYSTEM_FOCUSED;
            if (n.pressed) s |= STATE_SYSTEM_PRESSED;
            if (n.unavailable) s |= STATE_SYSTEM_UNAVAILABLE;
        }
        state->vt = VT_I4;
        state->lVal = s;
        return S_OK;
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return noText(shortcut, hr);
        if (id == CHILDID_SELF) return noText(shortcut, S_FALSE);
        return giveText(node(id).shortcut, shortcut, false);
    }
    STDMETHODIMP get_accFocus(VARIANT* out) override {
        if (HRESULT hr = variantOut(out); hr != S_OK) return hr;
        if (GetFocus() != hwnd_) return S_FALSE;  // VT_EMPTY: the focus is elsewhere
        out->vt = VT_I4;
        const int now = accFocus(viewOf(*app_));
        out->lVal = now == selfFocusedAt ? CHILDID_SELF : now + 1;
        return S_OK;
    }
    STDMETHODIMP get_accSelection(VARIANT* out) override {
        if (HRESULT hr = variantOut(out); hr != S_OK) return hr;
        return S_FALSE;  // nothing is ever selected
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return noText(action, hr);
        if (id == CHILDID_SELF) return noText(action, S_FALSE);
        return giveText(node(id).defaultAction, action, false);
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
        if (!validSelectionFlags(flags)) return E_INVALIDARG;
        // Only the focus can be moved: the window shows no selection. The client itself, the
        // display and the keys take it; the three text lines do not.
        if (flags != SELFLAG_TAKEFOCUS || (id != CHILDID_SELF && !focusable(id - 1)))
            return S_FALSE;
        if (id == CHILDID_SELF) {
            if (GetFocus() != hwnd_) SetFocus(hwnd_);
            selfFocusedAt = accFocus(viewOf(*app_));
            NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd_, OBJID_CLIENT, CHILDID_SELF);
            return S_OK;
        }
        selfFocusedAt = -2;
        // The keyboard focus goes with the reader's: a key shows the ring, the display hides it.
        const int i = static_cast<int>(id - 1);
        if (i == accDisplay)
            app_->focusDisplay();
        else
            app_->focusButton(i - accFirstKey);
        if (GetFocus() != hwnd_) SetFocus(hwnd_);
        followFocus(hwnd_, accFocus(viewOf(*app_)));
        return S_OK;
    }
    STDMETHODIMP accNavigate(long navDir, VARIANT start, VARIANT* end) override {
        long id = 0;
        if (HRESULT hr = variantFor(end, start, id); hr != S_OK) return hr;
        direction towards{};
        if (spatialDirection(navDir, towards)) {
            // The client's own neighbours are the window's business; its children's are found
            // by their places on the screen.
            if (id == CHILDID_SELF) return S_FALSE;
            std::vector<rect> places;
            for (const accNode& n : accNodes(viewOf(*app_)))
                places.push_back(n.location);
            const int next = spatialNeighbour(places, static_cast<int>(id - 1), towards);
            if (next < 0) return S_FALSE;  // an edge: nothing lies that way
            end->vt = VT_I4;
            end->lVal = next + 1;
            return S_OK;
        }
        return navigateInOrder(navDir, id, nodeCount, end);
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* out) override {
        if (HRESULT hr = variantOut(out); hr != S_OK) return hr;
        POINT p{};
        if (!clientPoint(hwnd_, x, y, p)) return S_FALSE;
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
        // Keys first, in the key table's hit order; then the texts.
        if (int k = hit(app_->btnList, p.x, p.y); k >= 0) {
            out->lVal = accFirstKey + k + 1;
            return S_OK;
        }
        const std::vector<accNode> nodes = accNodes(viewOf(*app_));
        for (int i = 0; i < accFirstKey; ++i) {
            const rect& r = nodes[i].location;
            if (p.x >= r.L && p.x < r.R && p.y >= r.T && p.y < r.B) {
                out->lVal = i + 1;
                break;
            }
        }
        return S_OK;
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
        const int i = static_cast<int>(id - 1);
        if (id == CHILDID_SELF || i < accFirstKey) return DISP_E_MEMBERNOTFOUND;
        // While a menu or the message box is open the keys act as disabled controls do: a press
        // would run inside its loop (and could open another one there).
        if (app_->modal) return DISP_E_MEMBERNOTFOUND;
        // The command runs from the window's queue, after this call has returned: a command
        // may open a menu or a message box, which must not run inside a COM call.
        return PostMessageW(hwnd_, accessibleInvokeMessage, static_cast<WPARAM>(i - accFirstKey), 0)
                   ? S_OK
                   : E_FAIL;
    }

  private:
    ~clientAccessible() = default;

    // The display and the keys take the focus; the three text lines do not.
    static bool focusable(long i) { return i == accDisplay || i >= accFirstKey; }
    accNode node(long id) const {
        return accNodes(viewOf(*app_))[static_cast<std::size_t>(id - 1)];
    }
    RECT childPlace(long id) const override {
        const rect at = node(id).location;
        return {at.L, at.T, at.R, at.B};
    }
    long childCount() const override { return nodeCount; }
};

// The one window that answers, with its object (made at the first request) and the picture of
// the nodes that the last events were raised for.
struct accessibleWindow {
    accessibleSlot slot;
    std::vector<accNode> shown;
    int focusNode = -1;  // the node the last focus event was raised for
};
accessibleWindow win;

void forget() {
    win.slot.forget();
    win.shown.clear();
    win.focusNode = -1;
}

void raise(HWND hwnd, DWORD event, int node) {
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, node + 1);
}

void followFocus(HWND hwnd, int now) {
    if (now == win.focusNode) return;
    win.focusNode = now;
    raise(hwnd, EVENT_OBJECT_FOCUS, now);
}

}  // namespace

bool accessibleMessage(HWND hwnd, app& a, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result) {
    if (message == accessibleInvokeMessage) {
        a.pressButton(static_cast<int>(wParam));
        result = 0;
        return true;
    }
    if (message != WM_GETOBJECT || static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
    if (win.slot.hwnd != hwnd) forget();
    win.slot.hwnd = hwnd;
    if (!win.slot.object) win.slot.object = new clientAccessible(hwnd, a);
    return win.slot.answer(wParam, result);
}

void accessibleAfterMessage(HWND hwnd, app& a, UINT message) {
    switch (message) {
        case WM_PAINT:
        case WM_ERASEBKGND:
        case WM_GETOBJECT:
        case WM_NCHITTEST:
        case WM_SETCURSOR:
            return;  // they change nothing a reader hears
        case WM_DESTROY:
            if (win.slot.hwnd == hwnd) forget();
            return;
        default:
            break;
    }
    if (!a.calc || a.btnList.empty()) return;  // not started yet
    if (win.slot.hwnd != hwnd) {
        forget();
        win.slot.hwnd = hwnd;
    }
    const windowView view = viewOf(a);
    std::vector<accNode> now = accNodes(view);
    if (win.shown.empty()) {
        // The first picture is the starting point, not news.
        win.shown = std::move(now);
        win.focusNode = accFocus(view);
        return;
    }
    const std::vector<accChange> changes = accChanges(win.shown, now);
    win.shown = std::move(now);
    const bool resized = message == WM_SIZE;
    for (const accChange& c : changes) {
        if (c.node == accDisplay && c.value) {
            raise(hwnd, EVENT_OBJECT_VALUECHANGE, c.node);
            raise(hwnd, EVENT_OBJECT_NAMECHANGE, c.node);
        } else if (c.name) {
            raise(hwnd, EVENT_OBJECT_NAMECHANGE, c.node);
        }
        if (c.description) raise(hwnd, EVENT_OBJECT_DESCRIPTIONCHANGE, c.node);
        if (c.state) raise(hwnd, EVENT_OBJECT_STATECHANGE, c.node);
        if (c.location && !resized) raise(hwnd, EVENT_OBJECT_LOCATIONCHANGE, c.node);
    }
    if (resized)
        for (int i = 0; i < nodeCount; ++i)
            raise(hwnd, EVENT_OBJECT_LOCATIONCHANGE, i);
    if (message == WM_SETFOCUS) {
        // Activation gives the window the keyboard focus: the reader lands where it is, on the
        // display or on the key that shows the ring.
        win.focusNode = accFocus(view);
        raise(hwnd, EVENT_OBJECT_FOCUS, win.focusNode);
    } else {
        // Every move of the keyboard focus that a reader can follow, once.
        followFocus(hwnd, accFocus(view));
    }
}

}  // namespace kalvora
