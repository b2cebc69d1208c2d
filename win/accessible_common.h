// What the program's two IAccessible objects (the main window's client, accessible_win.h, and
// the roll window's list, roll_accessible.h) share: reading a child id from a VARIANT, handing
// texts and places out, the selection flags MSAA allows, the IUnknown and IDispatch parts (late
// binding through the system's type information of IAccessible), the methods that answer alike
// for simple children, and the one object a window hands out until it is gone. Main thread only.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

namespace kalvora {

struct app;

// The number a child VARIANT holds, by the rule servers follow: VT_I4 is a child id, VT_EMPTY
// (and an optional argument a late-bound caller left out) the object itself, a VT_VARIANT by
// reference is followed once; anything else (VT_I2, VT_I4 by reference, …) is no child id.
bool childNumber(const VARIANT& v, long& out);

// A UTF-8 text as a BSTR: S_OK with the text, or S_FALSE and null for an empty text that is no
// answer (emptyIsAnswer false); E_POINTER for a null out.
HRESULT giveText(const std::string& text, BSTR* out, bool emptyIsAnswer);
// No text: out nulled, hr answered (E_POINTER for a null out).
HRESULT noText(BSTR* out, HRESULT hr);

// The flags accSelect knows, in a combination it allows.
bool validSelectionFlags(long flags);

// A rectangle in the window's client pixels as accLocation answers it: in screen pixels.
void givePlace(HWND hwnd, const RECT& client, long* left, long* top, long* width, long* height);
// The client point of a screen point for accHitTest: false when it lies outside the client.
bool clientPoint(HWND hwnd, long x, long y, POINT& p);
// accNavigate in child order among count simple children: the first and the last child of the
// object itself, the next and the previous of a child; S_FALSE (end left empty) where there is
// none, E_INVALIDARG for a child's children and for other directions.
HRESULT navigateInOrder(long navDir, long id, long count, VARIANT* end);

// An IAccessible whose children are simple elements, numbered 1 … childCount(), answered
// through it. It reads the application record until disconnect() (its window is gone), and
// fails from then on with E_FAIL.
class simpleAccessible : public IAccessible {
  public:
    simpleAccessible(HWND hwnd, app& a) : hwnd_(hwnd), app_(&a) {}
    simpleAccessible(const simpleAccessible&) = delete;
    simpleAccessible& operator=(const simpleAccessible&) = delete;

    void disconnect() { app_ = nullptr; }

    // --- IUnknown ---
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // --- IDispatch: late-bound clients (scripts) reach the IAccessible methods through the
    // system's type information. ---
    STDMETHODIMP GetTypeInfoCount(UINT* n) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                               DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override;

    // --- IAccessible, as every such object answers ---
    STDMETHODIMP get_accParent(IDispatch** parent) override;  // the window's standard object
    STDMETHODIMP get_accChildCount(long* count) override;
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** out) override;  // S_FALSE: simple
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override;        // none
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;  // none
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;    // none
    // The client area for the object itself, childPlace for a child, in screen pixels.
    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height,
                             VARIANT child) override;
    STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  protected:
    virtual ~simpleAccessible() = default;
    // The children there are now, and a child's place in client pixels; called only while
    // connected, the second only for a child id in range.
    virtual long childCount() const = 0;
    virtual RECT childPlace(long id) const = 0;
    // The child id of a VARIANT (childNumber): S_OK for 0 … childCount(), E_FAIL once the window
    // is gone, else E_INVALIDARG.
    HRESULT childId(const VARIANT& v, long& id) const;
    // The start of a method that answers a VARIANT about a child: out emptied (E_POINTER for
    // none), then childId.
    HRESULT variantFor(VARIANT* out, const VARIANT& child, long& id) const;
    // The start of one that answers a VARIANT about the object: out emptied (E_POINTER for
    // none), E_FAIL once the window is gone.
    HRESULT variantOut(VARIANT* out) const;

    HWND hwnd_;
    app* app_;

  private:
    ULONG refs_ = 1;
};

// The object of one window, made at its first WM_GETOBJECT and kept until the window goes.
struct accessibleSlot {
    HWND hwnd = nullptr;
    simpleAccessible* object = nullptr;

    // Cuts the object off: readers keep their references, and every call answers E_FAIL from
    // now on.
    void forget();
    // The answer to WM_GETOBJECT for OBJID_CLIENT with the object (COM made ready on this thread
    // first): false when the system's default answer should stand.
    bool answer(WPARAM wParam, LRESULT& result) const;
};

}  // namespace kalvora
