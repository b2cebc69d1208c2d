// Child ids of every variant type a reader may pass, for the tests of both IAccessible objects
// (the main window's client and the roll window's list), with what the usual server rule makes
// of each: VT_I4 is a child id, VT_EMPTY is the object itself, a VT_VARIANT by reference is
// followed (once), and anything else is E_INVALIDARG with every output cleared. An omitted
// optional argument of a late-bound call (VT_ERROR with DISP_E_PARAMNOTFOUND) names the object
// itself, as it does for the system's own objects.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalvora {

class childIdTypes {
  public:
    struct entry {
        std::string what;
        VARIANT v;
        long means;  // the child id it names, or refused
    };
    static constexpr long refused = -1;

    // The cases for an object that has a child 1.
    childIdTypes() {
        one_.vt = VT_I4;
        one_.lVal = 1;
        empty_.vt = VT_EMPTY;
        shortOne_.vt = VT_I2;
        shortOne_.iVal = 1;
        refToOne_.vt = VT_BYREF | VT_VARIANT;
        refToOne_.pvarVal = &one_;
        add("VT_I4 1", one_, 1);
        add("VT_I4 0 (the object)", i4(CHILDID_SELF), CHILDID_SELF);
        add("VT_EMPTY (the object)", empty_, CHILDID_SELF);
        add("omitted (VT_ERROR DISP_E_PARAMNOTFOUND)", error(DISP_E_PARAMNOTFOUND), CHILDID_SELF);
        add("VT_VARIANT by reference to VT_I4 1", refToOne_, 1);
        add("VT_VARIANT by reference to VT_EMPTY", byRef(&empty_), CHILDID_SELF);

        add("VT_I2 1", shortOne_, refused);
        add("VT_INT 1", of(VT_INT, [&](VARIANT& v) { v.intVal = 1; }), refused);
        add("VT_UI4 1", of(VT_UI4, [&](VARIANT& v) { v.ulVal = 1; }), refused);
        add("VT_R8 1.0", of(VT_R8, [&](VARIANT& v) { v.dblVal = 1.0; }), refused);
        add("VT_BSTR (null)", of(VT_BSTR, [&](VARIANT& v) { v.bstrVal = nullptr; }), refused);
        add("VT_NULL", of(VT_NULL), refused);
        add("VT_ERROR other than an omitted argument", error(E_FAIL), refused);
        add("VT_I4 by reference", of(VT_BYREF | VT_I4, [&](VARIANT& v) { v.plVal = &one_.lVal; }),
            refused);
        add("VT_I2 by reference",
            of(VT_BYREF | VT_I2, [&](VARIANT& v) { v.piVal = &shortOne_.iVal; }), refused);
        add("VT_VARIANT by reference to VT_I2 1", byRef(&shortOne_), refused);
        // Followed once only: a reference to a reference is no child id.
        add("VT_VARIANT by reference to a VT_VARIANT by reference to VT_I4 1", byRef(&refToOne_),
            refused);
        add("VT_VARIANT by reference to nothing", byRef(nullptr), refused);
    }
    childIdTypes(const childIdTypes&) = delete;
    childIdTypes& operator=(const childIdTypes&) = delete;

    const std::vector<entry>& entries() const { return entries_; }

  private:
    // A variant of type vt, its value set by fill.
    template <typename Fill>
    static VARIANT of(VARTYPE vt, Fill fill) {
        VARIANT v{};
        v.vt = vt;
        fill(v);
        return v;
    }
    static VARIANT of(VARTYPE vt) {
        return of(vt, [](VARIANT&) {});
    }
    static VARIANT i4(long id) {
        VARIANT v{};
        v.vt = VT_I4;
        v.lVal = id;
        return v;
    }
    static VARIANT error(SCODE code) {
        VARIANT v{};
        v.vt = VT_ERROR;
        v.scode = code;
        return v;
    }
    static VARIANT byRef(VARIANT* to) {
        VARIANT v{};
        v.vt = VT_BYREF | VT_VARIANT;
        v.pvarVal = to;
        return v;
    }
    void add(std::string what, VARIANT v, long means) {
        entries_.push_back({std::move(what), v, means});
    }

    // What the references point to; the object stays where it is (copying is deleted).
    VARIANT one_{}, empty_{}, shortOne_{}, refToOne_{};
    std::vector<entry> entries_;
};

// A BSTR answer as the tests compare it, freed: "<null>" for none.
inline std::wstring takeText(BSTR b) {
    std::wstring out = b ? std::wstring(b, SysStringLen(b)) : L"<null>";
    SysFreeString(b);
    return out;
}

// Every method that takes a child answers a refused id with E_INVALIDARG and clears what it
// gives out. Called only with refused ids: the calls that would act (select, default action)
// must do nothing, which the caller checks.
inline void expectRefusedEverywhere(IAccessible* acc, const VARIANT& bad, const std::string& what) {
    SCOPED_TRACE(what);
    using textGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
    const textGetter texts[] = {&IAccessible::get_accName,
                                &IAccessible::get_accValue,
                                &IAccessible::get_accDescription,
                                &IAccessible::get_accHelp,
                                &IAccessible::get_accKeyboardShortcut,
                                &IAccessible::get_accDefaultAction};
    for (const textGetter get : texts) {
        BSTR b = reinterpret_cast<BSTR>(1);  // whatever a caller left in it
        EXPECT_EQ((acc->*get)(bad, &b), E_INVALIDARG);
        EXPECT_EQ(b, nullptr);
    }
    BSTR file = reinterpret_cast<BSTR>(1);
    long topic = 7;
    EXPECT_EQ(acc->get_accHelpTopic(&file, bad, &topic), E_INVALIDARG);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(topic, 0);

    using variantGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, VARIANT*);
    for (const variantGetter get : {&IAccessible::get_accRole, &IAccessible::get_accState}) {
        VARIANT out;
        out.vt = VT_I4;
        out.lVal = 1;
        EXPECT_EQ((acc->*get)(bad, &out), E_INVALIDARG);
        EXPECT_EQ(out.vt, VT_EMPTY);
    }
    VARIANT end;
    end.vt = VT_I4;
    end.lVal = 1;
    EXPECT_EQ(acc->accNavigate(NAVDIR_NEXT, bad, &end), E_INVALIDARG);
    EXPECT_EQ(end.vt, VT_EMPTY);

    long x = 1, y = 1, w = 1, h = 1;
    EXPECT_EQ(acc->accLocation(&x, &y, &w, &h, bad), E_INVALIDARG);
    EXPECT_EQ(std::vector<long>({x, y, w, h}), std::vector<long>(4, 0));

    IDispatch* sub = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(acc->get_accChild(bad, &sub), E_INVALIDARG);
    EXPECT_EQ(sub, nullptr);

    EXPECT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, bad), E_INVALIDARG);
    EXPECT_EQ(acc->accDoDefaultAction(bad), E_INVALIDARG);
}

// An accepted id answers as the VT_I4 id it names: the same name, role, state and place.
inline void expectAnswersAs(IAccessible* acc, const VARIANT& v, long id, const std::string& what) {
    SCOPED_TRACE(what);
    VARIANT plain{};
    plain.vt = VT_I4;
    plain.lVal = id;
    BSTR a = nullptr, b = nullptr;
    const HRESULT nameHr = acc->get_accName(plain, &a);
    EXPECT_EQ(acc->get_accName(v, &b), nameHr);
    EXPECT_EQ(takeText(b), takeText(a));
    using variantGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, VARIANT*);
    for (const variantGetter get : {&IAccessible::get_accRole, &IAccessible::get_accState}) {
        VARIANT want, got;
        ASSERT_EQ((acc->*get)(plain, &want), S_OK);
        ASSERT_EQ((acc->*get)(v, &got), S_OK);
        EXPECT_EQ(got.vt, want.vt);
        EXPECT_EQ(got.lVal, want.lVal);
    }
    long wx = 0, wy = 0, ww = 0, wh = 0, x = 1, y = 1, w = 1, h = 1;
    ASSERT_EQ(acc->accLocation(&wx, &wy, &ww, &wh, plain), S_OK);
    ASSERT_EQ(acc->accLocation(&x, &y, &w, &h, v), S_OK);
    EXPECT_EQ(std::vector<long>({x, y, w, h}), std::vector<long>({wx, wy, ww, wh}));
}

// The whole table on one object.
inline void checkChildIdTypes(IAccessible* acc) {
    const childIdTypes table;
    for (const childIdTypes::entry& e : table.entries()) {
        if (e.means == childIdTypes::refused)
            expectRefusedEverywhere(acc, e.v, e.what);
        else
            expectAnswersAs(acc, e.v, e.means, e.what);
    }
}

}  // namespace kalvora
