#include "accessible_win.h"

#include <objbase.h>
#include <oleacc.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "accessibility.h"
#include "app.h"
#include "keys.h"
#include "text_win.h"

namespace kalvora {

namespace {

// Child ids: 0 is the client itself, node i is child i + 1.
constexpr long nodeCount = accFirstKey + 42;

// The type library of oleacc ("Accessibility", version 1.1), which describes IAccessible for
// late-bound clients.
constexpr GUID accessibilityLibrary = {
    0x1EA4DBF0, 0x3C3B, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// IAccessible's type information as the system registers it, loaded once and kept for the
// run: the dual interface's description that GetTypeInfo hands out, and its vtable part, through
// which Invoke calls the methods (invoking through the dispatch part would come back to Invoke).
// Null where the system has no such library.
struct accessibleTypes {
    ITypeInfo* dual = nullptr;
    ITypeInfo* vtable = nullptr;
};
const accessibleTypes& typesOfIAccessible() {
    static const accessibleTypes types = [] {
        accessibleTypes t;
        ITypeLib* library = nullptr;
        if (FAILED(LoadRegTypeLib(accessibilityLibrary, 1, 1, LOCALE_NEUTRAL, &library)) &&
            FAILED(LoadTypeLibEx(L"oleacc.dll", REGKIND_NONE, &library)))
            return t;
        ITypeInfo* dual = nullptr;
        if (SUCCEEDED(library->GetTypeInfoOfGuid(__uuidof(IAccessible), &dual))) {
            ITypeInfo* vtable = nullptr;
            HREFTYPE ref = 0;
            TYPEATTR* attr = nullptr;
            if (SUCCEEDED(dual->GetTypeAttr(&attr))) {
                const bool isInterface = attr->typekind == TKIND_INTERFACE;
                dual->ReleaseTypeAttr(attr);
                if (isInterface) {
                    vtable = dual;
                    vtable->AddRef();
                } else if (SUCCEEDED(dual->GetRefTypeOfImplType(-1, &ref))) {
                    dual->GetRefTypeInfo(ref, &vtable);
                }
            }
            if (vtable) {
                t.dual = dual;
                t.vtable = vtable;
            } else {
                dual->Release();
            }
        }
        library->Release();
        return t;
    }();
    return types;
}

// The flags accSelect knows, in a combination it allows: adding and removing, and taking a
// selection together with adding, removing or extending one, contradict each other.
bool validSelectionFlags(long flags) {
    constexpr long known = SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION | SELFLAG_EXTENDSELECTION |
                           SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION;
    if ((flags & ~known) != 0) return false;
    const auto both = [flags](long x, long y) { return (flags & x) != 0 && (flags & y) != 0; };
    return !both(SELFLAG_ADDSELECTION, SELFLAG_REMOVESELECTION) &&
           !both(SELFLAG_ADDSELECTION, SELFLAG_TAKESELECTION) &&
           !both(SELFLAG_REMOVESELECTION, SELFLAG_TAKESELECTION) &&
           !both(SELFLAG_EXTENDSELECTION, SELFLAG_TAKESELECTION);
}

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

// The number a child VARIANT holds: a 32- or 16-bit integer, also by reference (as scripts pass
// them), or an omitted optional argument, which names the object itself.
bool childNumber(const VARIANT& v, long& out) {
    switch (v.vt) {
        case VT_I4:
            out = v.lVal;
            return true;
        case VT_I2:
            out = v.iVal;
            return true;
        case VT_INT:
            out = v.intVal;
            return true;
        case VT_BYREF | VT_I4:
            if (!v.plVal) return false;
            out = *v.plVal;
            return true;
        case VT_BYREF | VT_I2:
            if (!v.piVal) return false;
            out = *v.piVal;
            return true;
        case VT_BYREF | VT_VARIANT:
            // One level only: a variant by reference to another by reference is no child id.
            return v.pvarVal && (v.pvarVal->vt & VT_BYREF) == 0 && childNumber(*v.pvarVal, out);
        case VT_ERROR:
            if (v.scode != DISP_E_PARAMNOTFOUND) return false;
            out = CHILDID_SELF;
            return true;
        default:
            return false;
    }
}

HRESULT giveText(const std::string& text, BSTR* out, bool emptyIsAnswer) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty() && !emptyIsAnswer) return S_FALSE;
    const std::optional<std::wstring> wide = u16(text);
    *out = SysAllocString(wide ? wide->c_str() : L"");
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Raises the focus event when the reader's focus (accFocus) is not on the node it was last
// raised for.
void followFocus(HWND hwnd, const app& a);

// The client area's object. The window's thread owns it; its methods read the application
// record through the window it belongs to until disconnect() (the window is gone), then fail.
class clientAccessible final : public IAccessible {
  public:
    clientAccessible(HWND hwnd, app& a) : hwnd_(hwnd), app_(&a) {}

    void disconnect() { app_ = nullptr; }
    // A reader gave the focus to the client itself: it keeps it while the keyboard focus stays
    // on the node it was on then (accFocus); -2 when the client does not hold it.
    int selfFocusedAt = -2;

    // --- IUnknown ---
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) ||
            riid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    // --- IDispatch: late-bound clients (scripts) reach the IAccessible methods through the
    // system's type information. ---
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        if (!n) return E_POINTER;
        *n = typesOfIAccessible().dual ? 1 : 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        if (!info) return E_POINTER;
        *info = nullptr;
        ITypeInfo* dual = typesOfIAccessible().dual;
        if (index != 0 || !dual) return DISP_E_BADINDEX;
        dual->AddRef();
        *info = dual;
        return S_OK;
    }
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                               DISPID* ids) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* dual = typesOfIAccessible().dual;
        if (!dual) return E_NOTIMPL;
        if (!names || !ids) return E_POINTER;
        return DispGetIDsOfNames(dual, names, count, ids);
    }
    STDMETHODIMP Invoke(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* vtable = typesOfIAccessible().vtable;
        if (!vtable) return E_NOTIMPL;
        if (!params) return E_POINTER;
        return DispInvoke(static_cast<IAccessible*>(this), vtable, member, flags, params, result,
                          exception, badArgument);
    }

    // --- IAccessible ---
    STDMETHODIMP get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!app_) return E_FAIL;
        // The window's own object, as the system makes it.
        return AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW),
                                          __uuidof(IDispatch), reinterpret_cast<void**>(parent));
    }
    STDMETHODIMP get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        if (!app_) return E_FAIL;
        *count = nodeCount;
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
        // Every child is a simple element, answered through this object.
        return id == CHILDID_SELF ? E_INVALIDARG : S_FALSE;
    }
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return clear(name, hr);
        if (id == CHILDID_SELF) return giveText(accWindowName, name, true);
        return giveText(node(id).name, name, true);
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return clear(value, hr);
        if (id - 1 != accDisplay) return clear(value, S_FALSE);
        return giveText(node(id).value, value, true);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return clear(text, hr);
        if (id == CHILDID_SELF) return clear(text, S_FALSE);
        return giveText(node(id).description, text, false);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        VariantInit(role);
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
        role->vt = VT_I4;
        if (id == CHILDID_SELF)
            role->lVal = ROLE_SYSTEM_CLIENT;
        else
            role->lVal = node(id).role == accRole::pushButton ? ROLE_SYSTEM_PUSHBUTTON
                                                              : ROLE_SYSTEM_STATICTEXT;
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInit(state);
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
        const bool focused = GetFocus() == hwnd_;
        long s = 0;
        if (id == CHILDID_SELF) {
            s = STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0);
        } else {
            const int i = static_cast<int>(id - 1);
            const accNode n = node(id);
            if (n.role == accRole::staticText) s |= STATE_SYSTEM_READONLY;
            if (focusable(i)) s |= STATE_SYSTEM_FOCUSABLE;
            if (focused && i == accFocus(*app_)) s |= STATE_SYSTEM_FOCUSED;
            if (n.pressed) s |= STATE_SYSTEM_PRESSED;
            if (n.unavailable) s |= STATE_SYSTEM_UNAVAILABLE;
        }
        state->vt = VT_I4;
        state->lVal = s;
        return S_OK;
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return clear(help, hr);
        return clear(help, S_FALSE);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (topic) *topic = 0;
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return clear(file, hr);
        return clear(file, S_FALSE);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return clear(shortcut, hr);
        if (id == CHILDID_SELF) return clear(shortcut, S_FALSE);
        return giveText(node(id).shortcut, shortcut, false);
    }
    STDMETHODIMP get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!app_) return E_FAIL;
        if (GetFocus() != hwnd_) return S_FALSE;  // VT_EMPTY: the focus is elsewhere
        out->vt = VT_I4;
        const int now = accFocus(*app_);
        out->lVal = now == selfFocusedAt ? CHILDID_SELF : now + 1;
        return S_OK;
    }
    STDMETHODIMP get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        return app_ ? S_FALSE : E_FAIL;  // nothing is ever selected
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return clear(action, hr);
        if (id == CHILDID_SELF) return clear(action, S_FALSE);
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
            selfFocusedAt = accFocus(*app_);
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
        followFocus(hwnd_, *app_);
        return S_OK;
    }
    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height,
                             VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        *left = *top = *width = *height = 0;
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
        RECT r{};
        if (id == CHILDID_SELF) {
            GetClientRect(hwnd_, &r);
        } else {
            const rect at = node(id).location;
            r = {at.L, at.T, at.R, at.B};
        }
        POINT corner{r.left, r.top};
        ClientToScreen(hwnd_, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    STDMETHODIMP accNavigate(long navDir, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        long id = 0;
        if (HRESULT hr = childId(start, id); hr != S_OK) return hr;
        long to = 0;
        direction towards{};
        if (spatialDirection(navDir, towards)) {
            // The client's own neighbours are the window's business; its children's are found
            // by their places on the screen.
            if (id == CHILDID_SELF) return S_FALSE;
            std::vector<rect> places;
            for (const accNode& n : accNodes(*app_))
                places.push_back(n.location);
            const int next = spatialNeighbour(places, static_cast<int>(id - 1), towards);
            if (next < 0) return S_FALSE;  // an edge: nothing lies that way
            end->vt = VT_I4;
            end->lVal = next + 1;
            return S_OK;
        }
        switch (navDir) {
            case NAVDIR_FIRSTCHILD:
            case NAVDIR_LASTCHILD:
                if (id != CHILDID_SELF) return E_INVALIDARG;  // simple children have none
                to = navDir == NAVDIR_FIRSTCHILD ? 1 : nodeCount;
                break;
            case NAVDIR_NEXT:
            case NAVDIR_PREVIOUS:
                // The client's own siblings are the window's business.
                if (id == CHILDID_SELF) return S_FALSE;
                to = navDir == NAVDIR_NEXT ? id + 1 : id - 1;
                if (to < 1 || to > nodeCount) return S_FALSE;
                break;
            default:
                return E_INVALIDARG;
        }
        end->vt = VT_I4;
        end->lVal = to;
        return S_OK;
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        if (!app_) return E_FAIL;
        POINT p{x, y};
        ScreenToClient(hwnd_, &p);
        RECT client{};
        GetClientRect(hwnd_, &client);
        if (!PtInRect(&client, p)) return S_FALSE;
        out->vt = VT_I4;
        out->lVal = CHILDID_SELF;
        // Keys first, in the key table's hit order; then the texts.
        if (int k = hit(app_->btnList, p.x, p.y); k >= 0) {
            out->lVal = accFirstKey + k + 1;
            return S_OK;
        }
        const std::vector<accNode> nodes = accNodes(*app_);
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
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    ~clientAccessible() = default;

    // The child id of a VARIANT (childNumber): S_OK for 0 … 46, E_FAIL once the window is gone,
    // else E_INVALIDARG.
    HRESULT childId(const VARIANT& v, long& id) const {
        if (!app_) return E_FAIL;
        long n = 0;
        if (!childNumber(v, n) || n < 0 || n > nodeCount) return E_INVALIDARG;
        id = n;
        return S_OK;
    }
    static HRESULT clear(BSTR* out, HRESULT hr) {
        if (!out) return E_POINTER;
        *out = nullptr;
        return hr;
    }
    // The display and the keys take the focus; the three text lines do not.
    static bool focusable(long i) { return i == accDisplay || i >= accFirstKey; }
    accNode node(long id) const { return accNodes(*app_)[static_cast<std::size_t>(id - 1)]; }

    HWND hwnd_;
    app* app_;
    ULONG refs_ = 1;
};

// The one window that answers, with its object (made at the first request) and the picture of
// the nodes that the last events were raised for.
struct accessibleWindow {
    HWND hwnd = nullptr;
    clientAccessible* object = nullptr;
    std::vector<accNode> shown;
    int focusNode = -1;  // the node the last focus event was raised for
    bool comReady = false;
};
accessibleWindow win;

void forget() {
    if (win.object) {
        // Readers keep their references, and every call answers E_FAIL from now on. The stub
        // stays connected on purpose: after CoDisconnectObject, Wine's proxies fail with
        // RPC_S_UNKNOWN_IF rather than RPC_E_DISCONNECTED.
        win.object->disconnect();
        win.object->Release();
    }
    win.object = nullptr;
    win.shown.clear();
    win.focusNode = -1;
    win.hwnd = nullptr;
}

void raise(HWND hwnd, DWORD event, int node) {
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, node + 1);
}

void followFocus(HWND hwnd, const app& a) {
    const int now = accFocus(a);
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
    if (win.hwnd != hwnd) forget();
    win.hwnd = hwnd;
    if (!win.comReady) {
        // The object lives in this thread's apartment, so every call reaches it here.
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        win.comReady = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
    }
    if (!win.object) win.object = new clientAccessible(hwnd, a);
    // The IID from the compiler, not from liboleacc.a (see docs/decisions.md).
    result =
        LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(win.object));
    // A failure (a negative HRESULT) leaves the request to the system's default answer.
    return static_cast<LONG_PTR>(result) > 0;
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
            if (win.hwnd == hwnd) forget();
            return;
        default:
            break;
    }
    if (!a.calc || a.btnList.empty()) return;  // not started yet
    if (win.hwnd != hwnd) {
        forget();
        win.hwnd = hwnd;
    }
    std::vector<accNode> now = accNodes(a);
    if (win.shown.empty()) {
        // The first picture is the starting point, not news.
        win.shown = std::move(now);
        win.focusNode = accFocus(a);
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
        win.focusNode = accFocus(a);
        raise(hwnd, EVENT_OBJECT_FOCUS, win.focusNode);
    } else {
        // Every move of the keyboard focus that a reader can follow, once.
        followFocus(hwnd, a);
    }
}

}  // namespace kalvora
