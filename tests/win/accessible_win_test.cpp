// The client area's IAccessible and its events on a message-only window (no display needed),
// read through oleacc as a reader in this process would: the tree, values, places, hit tests,
// navigation, default actions posted to the window, events hooked out of context, and an object
// that outlives its window.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/calc.h"
#include "core/keys.h"
#include "tests/win/child_id_types.h"
#include "tests/win/test_window.h"
#include "tests/win/variant_child.h"
#include "ui/accessibility.h"
#include "ui/app.h"
#include "win/accessible_win.h"
#include "win/text_win.h"

namespace kalvora {
namespace {

// A BSTR answer as UTF-8 ("<null>" for none), freed.
std::string text(HRESULT hr, BSTR b) {
    std::string out = b ? fromU16(std::wstring_view(b, SysStringLen(b))) : "<null>";
    SysFreeString(b);
    return SUCCEEDED(hr) ? out : "<failed>";
}

struct event {
    DWORD kind;
    LONG object, child;
};
std::vector<event>* recorded = nullptr;
HWND watched = nullptr;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD kind, HWND hwnd, LONG object, LONG childId, DWORD,
                      DWORD) {
    if (recorded && hwnd == watched) recorded->push_back({kind, object, childId});
}

class AccessibleWindow : public testWindow {
  protected:
    void SetUp() override {
        testWindow::SetUp();
        if (HasFatalFailure()) return;
        watched = hwnd;
        recorded = &events;
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, onEvent, GetCurrentProcessId(), 0,
                               WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
        ASSERT_EQ(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IAccessible), reinterpret_cast<void**>(&acc)),
                  S_OK);
        ASSERT_NE(acc, nullptr);
    }
    void TearDown() override {
        if (acc) acc->Release();
        UnhookWinEvent(hook);
        recorded = nullptr;
        testWindow::TearDown();
    }
    std::string name(long id) {
        BSTR b = nullptr;
        HRESULT hr = acc->get_accName(child(id), &b);
        return text(hr, b);
    }
    std::string value(long id) {
        BSTR b = nullptr;
        HRESULT hr = acc->get_accValue(child(id), &b);
        return text(hr, b);
    }
    long keyChild(const char* id) { return accFirstKey + index(a.btnList, id) + 1; }
    // Waits for an event of the kind on the child; what came before it stays in events.
    bool awaitEvent(DWORD kind, long childId) {
        return pumpUntil([&] {
            for (const event& e : events)
                if (e.kind == kind && e.object == OBJID_CLIENT && e.child == childId) return true;
            return false;
        });
    }
    int count(DWORD kind) const {
        int n = 0;
        for (const event& e : events)
            n += e.kind == kind && e.object == OBJID_CLIENT;
        return n;
    }

    IAccessible* acc = nullptr;
    HWINEVENTHOOK hook = nullptr;
    std::vector<event> events;
};

TEST_F(AccessibleWindow, TreeOfFourTextsAndFortyTwoKeys) {
    EXPECT_EQ(name(CHILDID_SELF), "Kalvora");
    VARIANT role;
    ASSERT_EQ(acc->get_accRole(child(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
    long n = 0;
    ASSERT_EQ(acc->get_accChildCount(&n), S_OK);
    EXPECT_EQ(n, 46);

    VARIANT kids[46];
    LONG got = 0;
    ASSERT_EQ(AccessibleChildren(acc, 0, 46, kids, &got), S_OK);
    ASSERT_EQ(got, 46);
    for (int i = 0; i < 46; ++i) {
        ASSERT_EQ(kids[i].vt, VT_I4) << i;  // simple children, no objects of their own
        EXPECT_EQ(kids[i].lVal, i + 1);
    }
    IDispatch* sub = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(acc->get_accChild(child(5), &sub), S_FALSE);
    EXPECT_EQ(sub, nullptr);

    EXPECT_EQ(name(1), "Ekran");
    EXPECT_EQ(value(1), "0");
    EXPECT_EQ(name(2), "");  // the empty tape is there, with an empty name
    EXPECT_EQ(name(keyChild("help")), "Yardım");
    EXPECT_EQ(name(keyChild("=")), "Eşittir");
    EXPECT_EQ(name(keyChild("cur3")), "TL'den euroya");
    ASSERT_EQ(acc->get_accRole(child(4), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATICTEXT);
    ASSERT_EQ(acc->get_accRole(child(keyChild("7")), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);

    BSTR b = nullptr;
    HRESULT hr = acc->get_accDefaultAction(child(keyChild("7")), &b);
    EXPECT_EQ(text(hr, b), "Bas");
    hr = acc->get_accKeyboardShortcut(child(keyChild("m+")), &b);
    EXPECT_EQ(text(hr, b), "Ctrl+P");
    hr = acc->get_accDescription(child(keyChild("refresh")), &b);
    EXPECT_EQ(text(hr, b), "Kurları hemen yeniler (F5)");
    EXPECT_EQ(acc->get_accDescription(child(keyChild("7")), &b), S_FALSE);  // no tooltip
    EXPECT_EQ(b, nullptr);

    // The display is read-only text; a key held down reads as pressed.
    VARIANT state;
    ASSERT_EQ(acc->get_accState(child(1), &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_READONLY);
    const rect& r = a.btnList[index(a.btnList, "5")].rc;
    send(WM_MOUSEMOVE, 0, MAKELPARAM(r.L + 3, r.T + 3));
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.L + 3, r.T + 3));
    ASSERT_EQ(acc->get_accState(child(keyChild("5")), &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_PRESSED);
    // Currency keys without rates are unavailable.
    ASSERT_EQ(acc->get_accState(child(keyChild("cur0")), &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(AccessibleWindow, BadChildIdsAreInvalidArguments) {
    BSTR b = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(acc->get_accName(child(47), &b), E_INVALIDARG);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(acc->get_accName(child(-1), &b), E_INVALIDARG);
    VARIANT wrongType;
    VariantInit(&wrongType);
    wrongType.vt = VT_BSTR;
    wrongType.bstrVal = nullptr;
    EXPECT_EQ(acc->get_accName(wrongType, &b), E_INVALIDARG);
    EXPECT_EQ(acc->accDoDefaultAction(child(100)), E_INVALIDARG);
    IDispatch* sub = nullptr;
    EXPECT_EQ(acc->get_accChild(child(47), &sub), E_INVALIDARG);
    long x, y, w, h;
    EXPECT_EQ(acc->accLocation(&x, &y, &w, &h, child(47)), E_INVALIDARG);
    VARIANT end;
    EXPECT_EQ(acc->accNavigate(NAVDIR_NEXT, child(99), &end), E_INVALIDARG);
    // The texts have no default action.
    EXPECT_EQ(acc->accDoDefaultAction(child(1)), DISP_E_MEMBERNOTFOUND);
}

// Child ids of every variant type (child_id_types.h); a refused one neither presses nor moves
// anything.
TEST_F(AccessibleWindow, ChildIdsByVariantType) {
    const int focusBefore = accFocus(viewOf(a));
    checkChildIdTypes(acc);
    MSG m;
    while (PeekMessageW(&m, hwnd, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
    EXPECT_EQ(a.calc->Display(), "0");
    EXPECT_EQ(accFocus(viewOf(a)), focusBefore);
}

TEST_F(AccessibleWindow, DefaultActionsRunFromTheWindowsQueue) {
    for (const char* id : {"7", "+", "5", "="}) {
        ASSERT_EQ(acc->accDoDefaultAction(child(keyChild(id))), S_OK) << id;
        // Posted, not run inside the call.
        if (std::string(id) == "7") {
            EXPECT_EQ(value(1), "0");
        }
    }
    EXPECT_TRUE(pumpUntil([&] { return value(1) == "12"; }));
    EXPECT_EQ(a.calc->Display(), "12");
}

TEST_F(AccessibleWindow, PlacesHitTestsAndNavigation) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    long x, y, w, h;
    ASSERT_EQ(acc->accLocation(&x, &y, &w, &h, child(keyChild("7"))), S_OK);
    EXPECT_EQ(std::vector<long>({x - origin.x, y - origin.y, w, h}),
              std::vector<long>({97, 336, 69, 56}));
    ASSERT_EQ(acc->accLocation(&x, &y, &w, &h, child(1)), S_OK);
    EXPECT_EQ(std::vector<long>({x - origin.x, y - origin.y, w, h}),
              std::vector<long>({36, 98, 426, 70}));

    VARIANT at;
    // The lower half of "+", beside "000" and ",".
    ASSERT_EQ(acc->accHitTest(origin.x + 340, origin.y + 580, &at), S_OK);
    EXPECT_EQ(at.vt, VT_I4);
    EXPECT_EQ(at.lVal, keyChild("+"));
    ASSERT_EQ(acc->accHitTest(origin.x + 100, origin.y + 120, &at), S_OK);
    EXPECT_EQ(at.lVal, 1);  // the number
    ASSERT_EQ(acc->accHitTest(origin.x + 100, origin.y + 220, &at), S_OK);
    EXPECT_EQ(at.lVal, 4);  // the rate line
    ASSERT_EQ(acc->accHitTest(origin.x + 92, origin.y + 350, &at), S_OK);
    EXPECT_EQ(at.lVal, CHILDID_SELF);  // the gap between "sign" and "7"
    EXPECT_EQ(acc->accHitTest(origin.x - 5, origin.y + 5, &at), S_FALSE);
    EXPECT_EQ(at.vt, VT_EMPTY);

    VARIANT end;
    ASSERT_EQ(acc->accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &end), S_OK);
    EXPECT_EQ(end.lVal, 1);
    ASSERT_EQ(acc->accNavigate(NAVDIR_LASTCHILD, child(CHILDID_SELF), &end), S_OK);
    EXPECT_EQ(end.lVal, 46);
    ASSERT_EQ(acc->accNavigate(NAVDIR_NEXT, child(4), &end), S_OK);
    EXPECT_EQ(end.lVal, 5);
    EXPECT_EQ(name(end.lVal), "Yardım");
    ASSERT_EQ(acc->accNavigate(NAVDIR_PREVIOUS, child(5), &end), S_OK);
    EXPECT_EQ(end.lVal, 4);
    EXPECT_EQ(acc->accNavigate(NAVDIR_NEXT, child(46), &end), S_FALSE);
    EXPECT_EQ(end.vt, VT_EMPTY);
    EXPECT_EQ(acc->accNavigate(NAVDIR_PREVIOUS, child(1), &end), S_FALSE);

    // Taking the focus: keys and the display can, the text lines cannot.
    EXPECT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, child(keyChild("9"))), S_OK);
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_FOCUS, keyChild("9")));
    EXPECT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, child(2)), S_FALSE);
    EXPECT_EQ(acc->accSelect(SELFLAG_TAKESELECTION, child(keyChild("9"))), S_FALSE);
}

TEST_F(AccessibleWindow, EventsForWhatChangedAndNoneForWhatDidNot) {
    send(WM_CHAR, L'7');
    ASSERT_TRUE(awaitEvent(EVENT_OBJECT_VALUECHANGE, 1));
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_NAMECHANGE, 1));
    // The keyboard flash is a state change of the key, on and off again.
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_STATECHANGE, keyChild("7")));
    ASSERT_TRUE(pumpUntil([&] { return a.pointer.flash == -1; }));
    ASSERT_TRUE(pumpUntil([&] { return count(EVENT_OBJECT_STATECHANGE) == 2; }));

    // A message that changes nothing raises nothing: the next event is the one after it.
    events.clear();
    send(WM_TIMER, 99);
    send(WM_MOUSEMOVE, 0, MAKELPARAM(92, 350));  // the gap: no hover
    send(WM_CHAR, L'+');
    ASSERT_TRUE(awaitEvent(EVENT_OBJECT_STATECHANGE, keyChild("+")));  // "+" flashes
    // In node order: the tape's new text, then the key.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, static_cast<DWORD>(EVENT_OBJECT_NAMECHANGE));
    EXPECT_EQ(events[0].child, 2);
    EXPECT_EQ(events[1].kind, static_cast<DWORD>(EVENT_OBJECT_STATECHANGE));
    EXPECT_EQ(events[1].child, keyChild("+"));
    EXPECT_EQ(count(EVENT_OBJECT_VALUECHANGE), 0);  // "+" keeps the 7 on display

    // A resize moves every node.
    events.clear();
    send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 680));
    ASSERT_TRUE(pumpUntil([&] { return count(EVENT_OBJECT_LOCATIONCHANGE) == 46; }));
    for (long id = 1; id <= 46; ++id)
        EXPECT_TRUE(awaitEvent(EVENT_OBJECT_LOCATIONCHANGE, id)) << id;

    // The keyboard focus puts the reader on the display.
    events.clear();
    send(WM_SETFOCUS);
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_FOCUS, 1));

    // The rate line's name changes when the task's report arrives on the window's thread.
    events.clear();
    a.httpGet = [](const std::string&) { return HttpResult{"", "12029"}; };
    a.refresh(true);
    ASSERT_TRUE(awaitEvent(EVENT_OBJECT_NAMECHANGE, 4));
    ASSERT_TRUE(pumpUntil([&] { return !a.refresher.loading(); }));
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_NAMECHANGE, 3));  // "Kurlar alınamadı. …"
}

TEST_F(AccessibleWindow, TheReaderFollowsTheKeyboardFocusOneEventAMove) {
    // Five Tabs, then a typed digit whose value change comes after every focus event.
    for (int i = 0; i < 5; ++i)
        send(WM_KEYDOWN, VK_TAB);
    send(WM_CHAR, L'7');
    ASSERT_TRUE(awaitEvent(EVENT_OBJECT_VALUECHANGE, 1));
    std::vector<long> moves;
    for (const event& e : events)
        if (e.kind == EVENT_OBJECT_FOCUS && e.object == OBJID_CLIENT) moves.push_back(e.child);
    EXPECT_EQ(moves, (std::vector<long>{keyChild("refresh"), keyChild("font"), keyChild("buttons"),
                                        keyChild("theme"), keyChild("settings")}));

    // Every key can take the focus.
    for (const char* id : {"help", "7", "=", "cur5"}) {
        VARIANT state;
        ASSERT_EQ(acc->get_accState(child(keyChild(id)), &state), S_OK);
        EXPECT_TRUE(state.lVal & STATE_SYSTEM_FOCUSABLE) << id;
    }

    // A click hides the ring: the reader goes back to the display.
    events.clear();
    const rect& r = a.btnList[index(a.btnList, "5")].rc;
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.L + 3, r.T + 3));
    send(WM_LBUTTONUP, 0, MAKELPARAM(r.L + 3, r.T + 3));
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_FOCUS, 1));

    // A reader's take-focus moves the same focus, and shows or hides the ring with it.
    events.clear();
    ASSERT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, child(keyChild("9"))), S_OK);
    EXPECT_EQ(a.pointer.focus, index(a.btnList, "9"));
    EXPECT_TRUE(a.pointer.focusCues);
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_FOCUS, keyChild("9")));
    send(WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_FOCUS, keyChild("mu")));
    ASSERT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, child(1)), S_OK);
    EXPECT_FALSE(a.pointer.focusCues);
    // Getting the keyboard focus puts the reader where the focus is.
    ASSERT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, child(keyChild("mu"))), S_OK);
    send(WM_CHAR, L'8');
    ASSERT_TRUE(awaitEvent(EVENT_OBJECT_VALUECHANGE, 1));
    events.clear();
    send(WM_SETFOCUS);
    send(WM_CHAR, L'9');
    ASSERT_TRUE(awaitEvent(EVENT_OBJECT_VALUECHANGE, 1));
    moves.clear();
    for (const event& e : events)
        if (e.kind == EVENT_OBJECT_FOCUS && e.object == OBJID_CLIENT) moves.push_back(e.child);
    EXPECT_EQ(moves, std::vector<long>{keyChild("mu")});
}

TEST_F(AccessibleWindow, ObjectOutlivesItsWindowAndThenFails) {
    EXPECT_EQ(name(1), "Ekran");
    DestroyWindow(hwnd);
    hwnd = nullptr;
    BSTR b = nullptr;
    long n = 0;
    EXPECT_EQ(acc->get_accName(child(1), &b), E_FAIL);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(acc->get_accChildCount(&n), E_FAIL);
    EXPECT_EQ(acc->accDoDefaultAction(child(keyChild("7"))), E_FAIL);
    VARIANT at;
    EXPECT_EQ(acc->accHitTest(0, 0, &at), E_FAIL);
}

// A reader in another apartment holds a proxy: once the window is gone, its calls still reach
// the object, which answers E_FAIL.
TEST_F(AccessibleWindow, ReaderInAnotherApartmentIsDisconnected) {
    std::atomic<int> step{0};
    HRESULT before = E_UNEXPECTED, after = E_UNEXPECTED;
    std::thread reader([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        IAccessible* remote = nullptr;
        if (AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&remote)) == S_OK) {
            BSTR b = nullptr;
            before = remote->get_accName(child(1), &b);
            SysFreeString(b);
            step = 1;
            while (step != 2)
                Sleep(1);
            b = nullptr;
            after = remote->get_accName(child(1), &b);
            SysFreeString(b);
            remote->Release();
        }
        step = 3;
        CoUninitialize();
    });
    // The window's thread answers the reader's calls while it pumps.
    ASSERT_TRUE(pumpUntil([&] { return step >= 1; }));
    DestroyWindow(hwnd);
    hwnd = nullptr;
    step = 2;
    EXPECT_TRUE(pumpUntil([&] { return step == 3; }));
    reader.join();
    EXPECT_EQ(before, S_OK);
    EXPECT_EQ(after, E_FAIL) << std::hex << after;
}

TEST_F(AccessibleWindow, OnlyTheDisplayHasAValueAndTheDisplayAndEveryKeyTakeTheFocus) {
    for (long id = 0; id <= 46; ++id) {
        BSTR b = reinterpret_cast<BSTR>(1);
        const HRESULT hr = acc->get_accValue(child(id), &b);
        EXPECT_EQ(hr, id == 1 ? S_OK : S_FALSE) << id;
        EXPECT_EQ(b == nullptr, id != 1) << id;
        SysFreeString(b);
        VARIANT state;
        ASSERT_EQ(acc->get_accState(child(id), &state), S_OK) << id;
        // The client, the display and the 42 keys, "help" among them; not the three lines.
        const bool focusable = id <= 1 || id > accFirstKey;
        EXPECT_EQ((state.lVal & STATE_SYSTEM_FOCUSABLE) != 0, focusable) << id;
    }
    EXPECT_EQ(keyChild("help"), 5);
}

TEST_F(AccessibleWindow, SpatialNavigationFindsTheNeighbourOrAnEdge) {
    struct Case {
        long from;
        long dir;
        long to;  // 0 at an edge
    };
    const Case cases[] = {
        {keyChild("7"), NAVDIR_RIGHT, keyChild("8")},
        {keyChild("7"), NAVDIR_LEFT, keyChild("sign")},
        {keyChild("7"), NAVDIR_UP, keyChild("mr")},
        {keyChild("7"), NAVDIR_DOWN, keyChild("4")},
        {keyChild("."), NAVDIR_RIGHT, keyChild("+")},
        {1, NAVDIR_UP, 2},                   // the display, then the tape
        {4, NAVDIR_DOWN, keyChild("cur2")},  // the rate line above the currency keys
        {keyChild("help"), NAVDIR_DOWN, 2},  // the header above the tape
        {keyChild("="), NAVDIR_DOWN, 0},
        {keyChild("%"), NAVDIR_RIGHT, 0},
        {keyChild("help"), NAVDIR_UP, 0},
        {keyChild("sign"), NAVDIR_LEFT, 0},
        {CHILDID_SELF, NAVDIR_LEFT, 0},  // the client's own neighbours are the window's
    };
    for (const Case& c : cases) {
        VARIANT end;
        end.vt = VT_BSTR;  // whatever a caller left in it
        const HRESULT hr = acc->accNavigate(c.dir, child(c.from), &end);
        if (c.to == 0) {
            EXPECT_EQ(hr, S_FALSE) << c.from << " " << c.dir;
            EXPECT_EQ(end.vt, VT_EMPTY) << c.from << " " << c.dir;
        } else {
            EXPECT_EQ(hr, S_OK) << c.from << " " << c.dir;
            EXPECT_EQ(end.vt, VT_I4) << c.from << " " << c.dir;
            EXPECT_EQ(end.lVal, c.to) << c.from << " " << c.dir;
        }
    }
    VARIANT end;
    EXPECT_EQ(acc->accNavigate(0, child(keyChild("7")), &end), E_INVALIDARG);
    EXPECT_EQ(acc->accNavigate(0x9, child(keyChild("7")), &end), E_INVALIDARG);
}

TEST_F(AccessibleWindow, SelectionFlagsMsaaForbidsAreInvalidArguments) {
    const long seven = keyChild("7");
    const long forbidden[] = {
        SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION,
        SELFLAG_ADDSELECTION | SELFLAG_TAKESELECTION,
        SELFLAG_REMOVESELECTION | SELFLAG_TAKESELECTION,
        SELFLAG_EXTENDSELECTION | SELFLAG_TAKESELECTION,
        SELFLAG_TAKEFOCUS | SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION,
        0x20,  // no such flag
        SELFLAG_TAKEFOCUS | 0x40,
        -1,
        LONG_MIN,
    };
    for (long flags : forbidden) {
        EXPECT_EQ(acc->accSelect(flags, child(seven)), E_INVALIDARG) << std::hex << flags;
        EXPECT_EQ(acc->accSelect(flags, child(CHILDID_SELF)), E_INVALIDARG) << std::hex << flags;
    }
    // Allowed, but there is no selection to change: nothing happens.
    for (long flags : {SELFLAG_NONE, SELFLAG_TAKESELECTION, SELFLAG_ADDSELECTION,
                       SELFLAG_EXTENDSELECTION | SELFLAG_ADDSELECTION,
                       SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION})
        EXPECT_EQ(acc->accSelect(flags, child(seven)), S_FALSE) << std::hex << flags;

    // The client reports itself focusable, and takes the focus.
    EXPECT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, child(CHILDID_SELF)), S_OK);
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_FOCUS, CHILDID_SELF));
    // A key takes it from there.
    EXPECT_EQ(acc->accSelect(SELFLAG_TAKEFOCUS, child(seven)), S_OK);
    EXPECT_TRUE(awaitEvent(EVENT_OBJECT_FOCUS, seven));
}

// A late-bound client (a script) reads and presses through IDispatch, with the system's type
// information of IAccessible.
TEST_F(AccessibleWindow, DispatchWorksThroughTheSystemsTypeInformation) {
    UINT count = 9;
    ASSERT_EQ(acc->GetTypeInfoCount(&count), S_OK);
    ASSERT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(acc->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK);
    ASSERT_NE(info, nullptr);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, __uuidof(IAccessible)));
    info->ReleaseTypeAttr(attr);
    info->Release();
    info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(acc->GetTypeInfo(1, LOCALE_USER_DEFAULT, &info), DISP_E_BADINDEX);
    EXPECT_EQ(info, nullptr);

    struct Name {
        const wchar_t* name;
        DISPID id;
    };
    const Name names[] = {{L"accName", DISPID_ACC_NAME},
                          {L"accValue", DISPID_ACC_VALUE},
                          {L"accChildCount", DISPID_ACC_CHILDCOUNT},
                          {L"accDoDefaultAction", DISPID_ACC_DODEFAULTACTION},
                          {L"accNavigate", DISPID_ACC_NAVIGATE}};
    for (const Name& n : names) {
        LPOLESTR one = const_cast<LPOLESTR>(n.name);
        DISPID id = 0;
        EXPECT_EQ(acc->GetIDsOfNames(IID_NULL, &one, 1, LOCALE_USER_DEFAULT, &id), S_OK)
            << fromU16(n.name);
        EXPECT_EQ(id, n.id) << fromU16(n.name);
    }
    LPOLESTR unknown = const_cast<LPOLESTR>(L"accBogus");
    DISPID id = 0;
    EXPECT_EQ(acc->GetIDsOfNames(IID_NULL, &unknown, 1, LOCALE_USER_DEFAULT, &id),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(acc->GetIDsOfNames(__uuidof(IAccessible), &unknown, 1, LOCALE_USER_DEFAULT, &id),
              DISP_E_UNKNOWNINTERFACE);

    // Properties with a child, with none (the client itself), and a method.
    auto get = [&](DISPID member, VARIANT* arg, VARIANT& result) {
        DISPPARAMS params{arg, nullptr, arg ? 1u : 0u, 0};
        VariantInit(&result);
        return acc->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params,
                           &result, nullptr, nullptr);
    };
    VARIANT arg = child(1), result;
    ASSERT_EQ(get(DISPID_ACC_NAME, &arg, result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(fromU16(result.bstrVal), "Ekran");
    VariantClear(&result);
    ASSERT_EQ(get(DISPID_ACC_VALUE, &arg, result), S_OK);
    EXPECT_EQ(fromU16(result.bstrVal), "0");
    VariantClear(&result);
    ASSERT_EQ(get(DISPID_ACC_NAME, nullptr, result), S_OK);
    EXPECT_EQ(fromU16(result.bstrVal), "Kalvora");
    VariantClear(&result);
    ASSERT_EQ(get(DISPID_ACC_CHILDCOUNT, nullptr, result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 46);
    // A script's variable, by reference.
    VARIANT two = child(keyChild("2"));
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_BYREF | VT_VARIANT;
    byRef.pvarVal = &two;
    ASSERT_EQ(get(DISPID_ACC_NAME, &byRef, result), S_OK);
    EXPECT_EQ(fromU16(result.bstrVal), "2");
    VariantClear(&result);

    VARIANT seven = child(keyChild("7"));
    DISPPARAMS press{&seven, nullptr, 1, 0};
    EXPECT_EQ(acc->Invoke(DISPID_ACC_DODEFAULTACTION, IID_NULL, LOCALE_USER_DEFAULT,
                          DISPATCH_METHOD, &press, nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_TRUE(pumpUntil([&] { return value(1) == "7"; }));

    // What the type information does not know.
    EXPECT_EQ(get(12345, nullptr, result), DISP_E_MEMBERNOTFOUND);
    // A method's failure comes back as an exception that carries it.
    VARIANT bad = child(47);
    DISPPARAMS badChild{&bad, nullptr, 1, 0};
    EXCEPINFO failure{};
    EXPECT_EQ(acc->Invoke(DISPID_ACC_NAME, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                          &badChild, &result, &failure, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(failure.scode, E_INVALIDARG);
    SysFreeString(failure.bstrSource);
    SysFreeString(failure.bstrDescription);
    SysFreeString(failure.bstrHelpFile);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(acc->Invoke(DISPID_ACC_NAME, __uuidof(IAccessible), LOCALE_USER_DEFAULT,
                          DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
}

// While a menu or the message box of the program is open, the keys are disabled controls to a
// reader: a default action fails, and a press posted before it opened is dropped when the box's
// loop hands it over.
TEST_F(AccessibleWindow, KeysAreUnavailableAndPressesRefusedWhileAMenuOrTheBoxIsOpen) {
    const long seven = keyChild("7");
    a.modal = true;
    VARIANT state;
    for (long id = accFirstKey + 1; id <= 46; ++id) {
        ASSERT_EQ(acc->get_accState(child(id), &state), S_OK);
        EXPECT_TRUE(state.lVal & STATE_SYSTEM_UNAVAILABLE) << id;
    }
    EXPECT_EQ(acc->accDoDefaultAction(child(seven)), DISP_E_MEMBERNOTFOUND);
    ASSERT_TRUE(
        PostMessageW(hwnd, accessibleInvokeMessage, static_cast<WPARAM>(index(a.btnList, "8")), 0));
    MSG m;
    while (PeekMessageW(&m, hwnd, accessibleInvokeMessage, accessibleInvokeMessage, PM_REMOVE))
        DispatchMessageW(&m);
    EXPECT_EQ(a.calc->Display(), "0");

    a.modal = false;
    ASSERT_EQ(acc->get_accState(child(seven), &state), S_OK);
    EXPECT_FALSE(state.lVal & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(acc->accDoDefaultAction(child(seven)), S_OK);
    EXPECT_TRUE(pumpUntil([&] { return a.calc->Display() == "7"; }));
}

}  // namespace
}  // namespace kalvora
