#include "win/accessible_common.h"

#include <objbase.h>
#include <oleauto.h>

#include <optional>

#include "win/text_win.h"

namespace kalvora {

namespace {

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

bool comReady = false;  // this (the main) thread has joined an apartment

}  // namespace

namespace {

// A child id that is no reference: VT_I4 is the id; VT_EMPTY, and an optional argument a
// late-bound caller left out, the object itself.
bool directChildNumber(const VARIANT& v, long& out) {
    switch (v.vt) {
        case VT_I4:
            out = v.lVal;
            return true;
        case VT_EMPTY:
            out = CHILDID_SELF;
            return true;
        case VT_ERROR:
            if (v.scode != DISP_E_PARAMNOTFOUND) return false;
            out = CHILDID_SELF;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool childNumber(const VARIANT& v, long& out) {
    // A variant by reference (as scripts pass their variables) is followed once: one that
    // refers to another by reference is no child id.
    if (v.vt == (VT_BYREF | VT_VARIANT)) return v.pvarVal && directChildNumber(*v.pvarVal, out);
    return directChildNumber(v, out);
}

HRESULT giveText(const std::string& text, BSTR* out, bool emptyIsAnswer) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty() && !emptyIsAnswer) return S_FALSE;
    const std::optional<std::wstring> wide = u16(text);
    *out = SysAllocString(wide ? wide->c_str() : L"");
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT noText(BSTR* out, HRESULT hr) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return hr;
}

// Adding and removing, and taking a selection together with adding, removing or extending one,
// contradict each other.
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

void givePlace(HWND hwnd, const RECT& client, long* left, long* top, long* width, long* height) {
    POINT corner{client.left, client.top};
    ClientToScreen(hwnd, &corner);
    *left = corner.x;
    *top = corner.y;
    *width = client.right - client.left;
    *height = client.bottom - client.top;
}

bool clientPoint(HWND hwnd, long x, long y, POINT& p) {
    p = {x, y};
    ScreenToClient(hwnd, &p);
    RECT client{};
    GetClientRect(hwnd, &client);
    return PtInRect(&client, p) != FALSE;
}

HRESULT navigateInOrder(long navDir, long id, long count, VARIANT* end) {
    long to = 0;
    switch (navDir) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD:
            if (id != CHILDID_SELF) return E_INVALIDARG;  // simple children have none
            if (count == 0) return S_FALSE;
            to = navDir == NAVDIR_FIRSTCHILD ? 1 : count;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_PREVIOUS:
            // The object's own siblings are the window's business.
            if (id == CHILDID_SELF) return S_FALSE;
            to = navDir == NAVDIR_NEXT ? id + 1 : id - 1;
            if (to < 1 || to > count) return S_FALSE;
            break;
        default:
            return E_INVALIDARG;
    }
    end->vt = VT_I4;
    end->lVal = to;
    return S_OK;
}

STDMETHODIMP simpleAccessible::QueryInterface(REFIID riid, void** out) {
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

STDMETHODIMP_(ULONG) simpleAccessible::AddRef() {
    return ++refs_;
}

STDMETHODIMP_(ULONG) simpleAccessible::Release() {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
}

STDMETHODIMP simpleAccessible::GetTypeInfoCount(UINT* n) {
    if (!n) return E_POINTER;
    *n = typesOfIAccessible().dual ? 1 : 0;
    return S_OK;
}

STDMETHODIMP simpleAccessible::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    ITypeInfo* dual = typesOfIAccessible().dual;
    if (index != 0 || !dual) return DISP_E_BADINDEX;
    dual->AddRef();
    *info = dual;
    return S_OK;
}

STDMETHODIMP simpleAccessible::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                                             DISPID* ids) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* dual = typesOfIAccessible().dual;
    if (!dual) return E_NOTIMPL;
    if (!names || !ids) return E_POINTER;
    return DispGetIDsOfNames(dual, names, count, ids);
}

STDMETHODIMP simpleAccessible::Invoke(DISPID member, REFIID riid, LCID, WORD flags,
                                      DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                      UINT* badArgument) {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* vtable = typesOfIAccessible().vtable;
    if (!vtable) return E_NOTIMPL;
    if (!params) return E_POINTER;
    return DispInvoke(static_cast<IAccessible*>(this), vtable, member, flags, params, result,
                      exception, badArgument);
}

STDMETHODIMP simpleAccessible::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!app_) return E_FAIL;
    // The window's own object, as the system makes it.
    return AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                      reinterpret_cast<void**>(parent));
}

STDMETHODIMP simpleAccessible::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    if (!app_) return E_FAIL;
    *count = childCount();
    return S_OK;
}

STDMETHODIMP simpleAccessible::get_accChild(VARIANT child, IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    long id = 0;
    if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
    // Every child is a simple element, answered through this object.
    return id == CHILDID_SELF ? E_INVALIDARG : S_FALSE;
}

STDMETHODIMP simpleAccessible::get_accHelp(VARIANT child, BSTR* help) {
    long id = 0;
    if (HRESULT hr = childId(child, id); hr != S_OK) return noText(help, hr);
    return noText(help, S_FALSE);
}

STDMETHODIMP simpleAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (topic) *topic = 0;
    long id = 0;
    if (HRESULT hr = childId(child, id); hr != S_OK) return noText(file, hr);
    return noText(file, S_FALSE);
}

STDMETHODIMP simpleAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    long id = 0;
    if (HRESULT hr = childId(child, id); hr != S_OK) return noText(shortcut, hr);
    return noText(shortcut, S_FALSE);
}

STDMETHODIMP simpleAccessible::accLocation(long* left, long* top, long* width, long* height,
                                           VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    long id = 0;
    if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
    RECT r{};
    if (id == CHILDID_SELF)
        GetClientRect(hwnd_, &r);
    else
        r = childPlace(id);
    givePlace(hwnd_, r, left, top, width, height);
    return S_OK;
}

HRESULT simpleAccessible::variantFor(VARIANT* out, const VARIANT& child, long& id) const {
    if (!out) return E_POINTER;
    VariantInit(out);
    return childId(child, id);
}

HRESULT simpleAccessible::variantOut(VARIANT* out) const {
    if (!out) return E_POINTER;
    VariantInit(out);
    return app_ ? S_OK : E_FAIL;
}

HRESULT simpleAccessible::childId(const VARIANT& v, long& id) const {
    if (!app_) return E_FAIL;
    long n = 0;
    if (!childNumber(v, n) || n < 0 || n > childCount()) return E_INVALIDARG;
    id = n;
    return S_OK;
}

void accessibleSlot::forget() {
    if (object) {
        // The stub stays connected on purpose: after CoDisconnectObject, Wine's proxies fail
        // with RPC_S_UNKNOWN_IF rather than RPC_E_DISCONNECTED.
        object->disconnect();
        object->Release();
    }
    object = nullptr;
    hwnd = nullptr;
}

bool accessibleSlot::answer(WPARAM wParam, LRESULT& result) const {
    if (!comReady) {
        // The object lives in this thread's apartment, so every call reaches it here.
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        comReady = SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
    }
    // The IID from the compiler, not from liboleacc.a (see docs/decisions.md).
    result = LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    // A failure (a negative HRESULT) leaves the request to the system's default answer.
    return static_cast<LONG_PTR>(result) > 0;
}

}  // namespace kalvora
