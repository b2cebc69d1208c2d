#include "win/roll_accessible.h"

#include <oleacc.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/roll.h"
#include "ui/app.h"
#include "ui/roll_view.h"
#include "win/accessible_common.h"
#include "win/roll_window.h"

namespace kalvora {

namespace {

constexpr char listName[] = "Kağıt rulo";
constexpr char recallAction[] = "Ekrana al";

// The roll window's client: a list whose child i + 1 is entry i. Every answer is read from the
// entries and the window's view when asked, one entry at a time, so that a roll of thousands of
// entries costs no more than a short one.
class rollAccessible final : public simpleAccessible {
  public:
    rollAccessible(HWND hwnd, app& a, rollWindow& w) : simpleAccessible(hwnd, a), w_(&w) {}

    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return noText(name, hr);
        if (id == CHILDID_SELF) return giveText(listName, name, true);
        return giveText(rollItemName(entry(id)), name, true);
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return noText(value, hr);
        return noText(value, S_FALSE);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return noText(text, hr);
        // The list says, as the window shows above the entries, that nothing new is kept.
        if (id == CHILDID_SELF)
            return !app_ || !w_->view.recordingOff ? noText(text, S_FALSE)
                                                   : giveText(rollOffNotice, text, false);
        // The day the entry is under, which its own name leaves out.
        return giveText(rollDayHeading(entry(id).When), text, false);
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
        long id = 0;
        if (HRESULT hr = variantFor(role, child, id); hr != S_OK) return hr;
        role->vt = VT_I4;
        role->lVal = id == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
        return S_OK;
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
        long id = 0;
        if (HRESULT hr = variantFor(state, child, id); hr != S_OK) return hr;
        const bool focused = GetFocus() == hwnd_;
        const int selected = selectedEntry();
        long s = STATE_SYSTEM_FOCUSABLE;
        if (id == CHILDID_SELF) {
            // The list holds the focus itself while no item does.
            if (focused && focusedEntry() < 0) s |= STATE_SYSTEM_FOCUSED;
        } else {
            const int i = static_cast<int>(id - 1);
            s |= STATE_SYSTEM_SELECTABLE;
            if (i == selected || w_->view.all) s |= STATE_SYSTEM_SELECTED;
            if (focused && i == focusedEntry()) s |= STATE_SYSTEM_FOCUSED;
            const rect r = entryPlace(w_->view, w_->layout, i);
            if (r.B <= 0 || r.T >= w_->view.height || w_->view.width <= 0)
                s |= STATE_SYSTEM_OFFSCREEN;
        }
        state->vt = VT_I4;
        state->lVal = s;
        return S_OK;
    }
    STDMETHODIMP get_accFocus(VARIANT* out) override {
        if (HRESULT hr = variantOut(out); hr != S_OK) return hr;
        if (GetFocus() != hwnd_) return S_FALSE;  // VT_EMPTY: the focus is elsewhere
        out->vt = VT_I4;
        out->lVal = focusedEntry() + 1;  // CHILDID_SELF: the list itself
        return S_OK;
    }
    STDMETHODIMP get_accSelection(VARIANT* out) override {
        if (HRESULT hr = variantOut(out); hr != S_OK) return hr;
        const long count = childCount();
        if (w_->view.all && count > 1) {
            out->vt = VT_UNKNOWN;
            out->punkVal = new allChildren(count);
            return S_OK;
        }
        const int selected = w_->view.all && count == 1 ? 0 : selectedEntry();
        if (selected < 0) return S_FALSE;  // VT_EMPTY: nothing is selected
        out->vt = VT_I4;
        out->lVal = selected + 1;
        return S_OK;
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return noText(action, hr);
        if (!recallable(id)) return noText(action, S_FALSE);
        return giveText(recallAction, action, true);
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
        if (!validSelectionFlags(flags)) return E_INVALIDARG;
        const bool takeFocus = (flags & SELFLAG_TAKEFOCUS) != 0;
        if (id == CHILDID_SELF) {
            // The list itself can only be given the keyboard focus.
            if (flags != SELFLAG_TAKEFOCUS) return S_FALSE;
            if (GetFocus() != hwnd_) SetFocus(hwnd_);
            return S_OK;
        }
        // One entry at a time is selected, and the focus goes with it: taking either moves both;
        // adding to, extending or removing from the selection is not for a single selection.
        if (!takeFocus && (flags & SELFLAG_TAKESELECTION) == 0) return S_FALSE;
        const int i = static_cast<int>(id - 1);
        rollView& view = w_->view;
        view.selected = i;
        view.all = false;
        showEntry(view, w_->layout, i);
        InvalidateRect(hwnd_, nullptr, FALSE);
        if (takeFocus && GetFocus() != hwnd_) SetFocus(hwnd_);
        rollAccessibleSelected(hwnd_, i);
        return S_OK;
    }
    STDMETHODIMP accNavigate(long navDir, VARIANT start, VARIANT* end) override {
        long id = 0;
        if (HRESULT hr = variantFor(end, start, id); hr != S_OK) return hr;
        // The items stand in one column, oldest at the top: up is the one before.
        switch (navDir) {
            case NAVDIR_UP:
                navDir = NAVDIR_PREVIOUS;
                break;
            case NAVDIR_DOWN:
                navDir = NAVDIR_NEXT;
                break;
            case NAVDIR_LEFT:
            case NAVDIR_RIGHT:
                return S_FALSE;  // nothing beside an item; the list's neighbours are the window's
            default:
                break;
        }
        return navigateInOrder(navDir, id, childCount(), end);
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* out) override {
        if (HRESULT hr = variantOut(out); hr != S_OK) return hr;
        POINT p{};
        if (!clientPoint(hwnd_, x, y, p)) return S_FALSE;
        const int i = rollHit(w_->view, w_->layout, p.x, p.y);
        out->vt = VT_I4;
        out->lVal = i >= 0 && i < childCount() ? i + 1 : CHILDID_SELF;
        return S_OK;
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        long id = 0;
        if (HRESULT hr = childId(child, id); hr != S_OK) return hr;
        if (!recallable(id)) return DISP_E_MEMBERNOTFOUND;
        // A recall while a menu or the message box is open would change the display under it.
        if (app_->modal) return DISP_E_MEMBERNOTFOUND;
        // Recalled from the window's queue, after this call has returned, as the main window's
        // presses are.
        return PostMessageW(hwnd_, rollRecallMessage, static_cast<WPARAM>(id - 1), 0) ? S_OK
                                                                                      : E_FAIL;
    }

  private:
    // All children as get_accSelection hands them out when the whole roll is selected: made one
    // by one as they are asked for.
    class allChildren final : public IEnumVARIANT {
      public:
        explicit allChildren(long count, long next = 0) : count_(count), next_(next) {}

        STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
            if (!out) return E_POINTER;
            if (riid == __uuidof(IUnknown) || riid == __uuidof(IEnumVARIANT)) {
                *out = static_cast<IEnumVARIANT*>(this);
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
        STDMETHODIMP Next(ULONG wanted, VARIANT* out, ULONG* fetched) override {
            if (fetched) *fetched = 0;
            if (!out && wanted > 0) return E_POINTER;
            // More than one at a time must say how many came.
            if (wanted > 1 && !fetched) return E_INVALIDARG;
            ULONG n = 0;
            for (; n < wanted && next_ < count_; ++n, ++next_) {
                VariantInit(&out[n]);
                out[n].vt = VT_I4;
                out[n].lVal = next_ + 1;
            }
            if (fetched) *fetched = n;
            return n == wanted ? S_OK : S_FALSE;
        }
        STDMETHODIMP Skip(ULONG n) override {
            const long left = count_ - next_;
            if (n > static_cast<ULONG>(left)) {
                next_ = count_;
                return S_FALSE;
            }
            next_ += static_cast<long>(n);
            return S_OK;
        }
        STDMETHODIMP Reset() override {
            next_ = 0;
            return S_OK;
        }
        STDMETHODIMP Clone(IEnumVARIANT** out) override {
            if (!out) return E_POINTER;
            *out = new allChildren(count_, next_);
            return S_OK;
        }

      private:
        ~allChildren() = default;
        long count_;
        long next_;
        ULONG refs_ = 1;
    };

    ~rollAccessible() = default;

    // The entries that are children: those of the roll that the window has laid out (the two
    // differ only for a moment, while the window has not yet caught up with the roll).
    RECT childPlace(long id) const override {
        const rect at = entryPlace(w_->view, w_->layout, static_cast<int>(id - 1));
        return {at.L, at.T, at.R, at.B};
    }
    long childCount() const override {
        const std::size_t n = std::min(app_->roll.entries().size(), w_->layout.entryRow.size());
        return static_cast<long>(n);
    }
    const RollEntry& entry(long id) const {
        return app_->roll.entries()[static_cast<std::size_t>(id - 1)];
    }
    // The selected entry when it is a child, else -1.
    int selectedEntry() const {
        const int i = w_->view.selected;
        return i >= 0 && i < childCount() ? i : -1;
    }
    // The entry that has the focus while the window has it: the selected one, none (the list
    // itself) when nothing is selected or the whole roll is (Ctrl+A).
    int focusedEntry() const { return w_->view.all ? -1 : selectedEntry(); }
    // An item whose result can be put on the display ("HATA" cannot).
    bool recallable(long id) const {
        return id != CHILDID_SELF && rollValue(entry(id).Result).has_value();
    }

    rollWindow* w_;
};

accessibleSlot slot;

void raise(HWND hwnd, DWORD event, long childId) {
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, childId);
}

}  // namespace

bool rollAccessibleMessage(HWND hwnd, app& a, rollWindow& w, UINT message, WPARAM wParam,
                           LPARAM lParam, LRESULT& result) {
    if (message == rollRecallMessage) {
        // Posted before a menu or the message box opened, and handed over by its loop: dropped.
        if (!a.modal) a.recallEntry(static_cast<int>(wParam));
        result = 0;
        return true;
    }
    if (message != WM_GETOBJECT || static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
    if (slot.hwnd != hwnd) slot.forget();
    slot.hwnd = hwnd;
    if (!slot.object) slot.object = new rollAccessible(hwnd, a, w);
    return slot.answer(wParam, result);
}

void rollAccessibleSelected(HWND hwnd, int entry) {
    if (entry < 0) {
        // None or all of the items are selected now, and the list itself holds the focus.
        raise(hwnd, EVENT_OBJECT_SELECTIONWITHIN, CHILDID_SELF);
        raise(hwnd, EVENT_OBJECT_FOCUS, CHILDID_SELF);
        return;
    }
    raise(hwnd, EVENT_OBJECT_SELECTION, entry + 1);
    raise(hwnd, EVENT_OBJECT_FOCUS, entry + 1);
}

void rollAccessibleAdded(HWND hwnd, int entry) {
    raise(hwnd, EVENT_OBJECT_CREATE, entry + 1);
    // Readers that keep a copy of the list's children read them again.
    raise(hwnd, EVENT_OBJECT_REORDER, CHILDID_SELF);
}

void rollAccessibleReset(HWND hwnd) {
    raise(hwnd, EVENT_OBJECT_REORDER, CHILDID_SELF);
}

void rollAccessibleDestroyed(HWND hwnd) {
    if (slot.hwnd == hwnd) slot.forget();
}

}  // namespace kalvora
