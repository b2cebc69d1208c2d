// The roll window's list for screen readers, read through oleacc as a reader in this process
// would: a message-only window that answers as the roll window does (rollAccessibleMessage)
// beside the main window of testWindow, with a roll read from a file of a few entries (or of
// thousands) and a view of the roll window filled in here. Events are hooked out of context.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "core/calc.h"
#include "core/roll.h"
#include "tests/win/child_id_types.h"
#include "tests/win/test_window.h"
#include "tests/win/variant_child.h"
#include "ui/app.h"
#include "ui/roll_view.h"
#include "win/roll_accessible.h"
#include "win/roll_window.h"
#include "win/text_win.h"

namespace kalvora {
namespace {

// What the roll window's procedure answers, for the window below.
app* rollApp = nullptr;
rollWindow* rollRecord = nullptr;

LRESULT CALLBACK rollTestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (rollApp && rollRecord &&
        rollAccessibleMessage(hwnd, *rollApp, *rollRecord, message, wParam, lParam, result))
        return result;
    if (message == WM_DESTROY) rollAccessibleDestroyed(hwnd);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The events raised for the roll window, in order.
struct heardEvent {
    DWORD kind;
    LONG object, child;
    bool operator==(const heardEvent& o) const {
        return kind == o.kind && object == o.object && child == o.child;
    }
};
std::vector<heardEvent>* heard = nullptr;
HWND rollHwnd = nullptr;
void CALLBACK onRollEvent(HWINEVENTHOOK, DWORD kind, HWND hwnd, LONG object, LONG childId, DWORD,
                          DWORD) {
    if (heard && hwnd == rollHwnd && object == OBJID_CLIENT)
        heard->push_back({kind, object, childId});
}

RollEntry at(int day, int hour, int minute, std::string tape, std::string result,
             std::string rate = "") {
    return RollEntry{RollTime{2026, 12, day, hour, minute, 0}, std::move(tape), std::move(result),
                     std::move(rate)};
}

// Three entries over two days: a heading, two entries, a heading, one entry.
const std::vector<RollEntry> threeEntries = {
    at(19, 14, 3, "12 + 7 =", "19"),
    at(19, 14, 5, "100 USD→TL", "3.412,34", "34,1234"),
    at(20, 9, 0, "1 ÷ 0 =", "HATA"),
};

class RollList : public testWindow {
  protected:
    void SetUp() override {
        testWindow::SetUp();
        if (HasFatalFailure()) return;
        wchar_t dir[MAX_PATH], file[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        GetTempFileNameW(dir, L"klr", 0, file);
        rollPath = file;
        WNDCLASSW wc{};
        wc.lpfnWndProc = rollTestProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KalvoraRuloTest";
        RegisterClassW(&wc);  // again for every test: the first registration stands
        rollApp = &a;
        rollRecord = &w;
        roll = CreateWindowExW(0, L"KalvoraRuloTest", L"Kağıt rulo", WS_POPUP, 0, 0, 300, 200,
                               HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(roll, nullptr);
        rollHwnd = roll;
        heard = &events;
        hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, onRollEvent, GetCurrentProcessId(), 0,
                               WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
    }
    void TearDown() override {
        if (list) list->Release();
        UnhookWinEvent(hook);
        heard = nullptr;
        if (roll) DestroyWindow(roll);
        rollApp = nullptr;
        rollRecord = nullptr;
        DeleteFileW(rollPath.c_str());
        testWindow::TearDown();
    }

    // The roll read from a file of these entries, laid out for a client of the window's size
    // (a height of `shown` pixels when given), scrolled to the top, the list object asked for.
    void open(const std::vector<RollEntry>& entries, int shown = 0) {
        {
            std::ofstream out(rollPath.c_str(), std::ios::binary | std::ios::trunc);
            out << rollLines(entries);
        }
        a.roll.useFile(fromU16(rollPath));
        a.roll.show(true);  // reads the file
        ASSERT_EQ(a.roll.entries().size(), entries.size());
        RECT client{};
        GetClientRect(roll, &client);
        w.hwnd = roll;
        w.view.width = client.right;
        w.view.height = shown > 0 ? shown : client.bottom;
        w.layout = layoutRoll(a.roll.entries(), w.view.dpi);
        ASSERT_EQ(
            AccessibleObjectFromWindow(roll, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&list)),
            S_OK);
        ASSERT_NE(list, nullptr);
    }

    // A text answer as UTF-8: "<none>" for a null BSTR, "<hr HEX>" for a failure.
    std::string said(HRESULT hr, BSTR b) {
        std::string out = FAILED(hr) ? "<hr " + std::to_string(static_cast<unsigned long>(hr)) + ">"
                          : b == nullptr ? "<none>"
                                         : fromU16(std::wstring_view(b, SysStringLen(b)));
        SysFreeString(b);
        return out;
    }
    std::string name(long id) {
        BSTR b = nullptr;
        const HRESULT hr = list->get_accName(child(id), &b);
        return said(hr, b);
    }
    std::string description(long id) {
        BSTR b = nullptr;
        const HRESULT hr = list->get_accDescription(child(id), &b);
        return said(hr, b);
    }
    std::string action(long id) {
        BSTR b = nullptr;
        const HRESULT hr = list->get_accDefaultAction(child(id), &b);
        return said(hr, b);
    }
    long role(long id) {
        VARIANT v;
        return list->get_accRole(child(id), &v) == S_OK && v.vt == VT_I4 ? v.lVal : -1;
    }
    long state(long id) {
        VARIANT v;
        return list->get_accState(child(id), &v) == S_OK && v.vt == VT_I4 ? v.lVal : -1;
    }
    long childCount() {
        long n = -1;
        return list->get_accChildCount(&n) == S_OK ? n : -1;
    }
    // An answer that is one child id, or -1 for an empty one (and -2 for anything else).
    static long one(const VARIANT& v) {
        return v.vt == VT_I4 ? v.lVal : v.vt == VT_EMPTY ? -1 : -2;
    }
    // The place an entry's row takes in screen pixels, as entryPlace and the window's origin say.
    std::vector<long> expectedPlace(int entry) {
        POINT origin{0, 0};
        ClientToScreen(roll, &origin);
        const rect r = entryPlace(w.view, w.layout, entry);
        return {origin.x + r.L, origin.y + r.T, r.R - r.L, r.B - r.T};
    }
    std::vector<long> place(long id) {
        long x = -1, y = -1, cx = -1, cy = -1;
        if (list->accLocation(&x, &y, &cx, &cy, child(id)) != S_OK) return {};
        return {x, y, cx, cy};
    }
    // get_accSelection's answer of several children, or null for another answer.
    IEnumVARIANT* selection() {
        VARIANT v;
        if (list->get_accSelection(&v) != S_OK || v.vt != VT_UNKNOWN || !v.punkVal) return nullptr;
        IEnumVARIANT* all = nullptr;
        v.punkVal->QueryInterface(__uuidof(IEnumVARIANT), reinterpret_cast<void**>(&all));
        VariantClear(&v);
        return all;
    }
    bool awaitEvents(std::size_t n) {
        return pumpUntil([&] { return events.size() >= n; });
    }

    HWND roll = nullptr;  // null once a test has destroyed it
    rollWindow w;
    std::wstring rollPath;
    IAccessible* list = nullptr;
    HWINEVENTHOOK hook = nullptr;
    std::vector<heardEvent> events;
};

constexpr long itemState = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;

TEST_F(RollList, EntriesAreListItemsOldestFirst) {
    open(threeEntries);
    EXPECT_EQ(name(CHILDID_SELF), "Kağıt rulo");
    EXPECT_EQ(role(CHILDID_SELF), ROLE_SYSTEM_LIST);
    EXPECT_EQ(state(CHILDID_SELF), STATE_SYSTEM_FOCUSABLE);
    ASSERT_EQ(childCount(), 3);

    VARIANT kids[3];
    LONG got = 0;
    ASSERT_EQ(AccessibleChildren(list, 0, 3, kids, &got), S_OK);
    ASSERT_EQ(got, 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(kids[i].vt, VT_I4) << i;  // simple children
        EXPECT_EQ(kids[i].lVal, i + 1);
    }
    IDispatch* sub = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(list->get_accChild(child(2), &sub), S_FALSE);
    EXPECT_EQ(sub, nullptr);
    IDispatch* parent = nullptr;
    ASSERT_EQ(list->get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr);
    parent->Release();

    struct Item {
        std::string name, description, action;
    };
    const Item items[] = {
        {"12 + 7 = 19, 14:03", "19 Aralık 2026 Cumartesi", "Ekrana al"},
        {"100 USD→TL = 3.412,34, 14:05", "19 Aralık 2026 Cumartesi", "Ekrana al"},
        {"1 ÷ 0 = HATA, 09:00", "20 Aralık 2026 Pazar", "<none>"},  // nothing to recall
    };
    for (long id = 1; id <= 3; ++id) {
        const Item& item = items[id - 1];
        EXPECT_EQ(name(id), item.name) << id;
        EXPECT_EQ(description(id), item.description) << id;
        EXPECT_EQ(action(id), item.action) << id;
        EXPECT_EQ(role(id), ROLE_SYSTEM_LISTITEM) << id;
        BSTR b = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(list->get_accValue(child(id), &b), S_FALSE) << id;
        EXPECT_EQ(b, nullptr) << id;
    }
    EXPECT_EQ(description(CHILDID_SELF), "<none>");
    EXPECT_EQ(action(CHILDID_SELF), "<none>");
}

TEST_F(RollList, TheSelectedEntryIsSelectedAndRowsOutOfSightAreOffscreen) {
    // 80 pixels: the first entry (below its heading) and the top of the second are in sight.
    open(threeEntries, 80);
    w.view.selected = 1;
    EXPECT_EQ(state(1), itemState);
    EXPECT_EQ(state(2), itemState | STATE_SYSTEM_SELECTED);
    EXPECT_EQ(state(3), itemState | STATE_SYSTEM_OFFSCREEN);
    VARIANT v;
    ASSERT_EQ(list->get_accSelection(&v), S_OK);
    EXPECT_EQ(one(v), 2);
    // The keyboard focus is elsewhere (a message-only window never has it).
    EXPECT_EQ(list->get_accFocus(&v), S_FALSE);
    EXPECT_EQ(one(v), -1);

    // Scrolled down: the first is out of sight above.
    w.view.scroll = 100;
    EXPECT_EQ(state(1), itemState | STATE_SYSTEM_OFFSCREEN);
    EXPECT_EQ(state(3), itemState);

    // Nothing selected: no selection to answer.
    w.view.selected = -1;
    ASSERT_EQ(list->get_accSelection(&v), S_FALSE);
    EXPECT_EQ(one(v), -1);
    for (long id = 1; id <= 3; ++id)
        EXPECT_FALSE(state(id) & STATE_SYSTEM_SELECTED) << id;

    // Ctrl+A: every item is selected, and the selection lists them all.
    w.view.all = true;
    w.view.selected = 2;
    for (long id = 1; id <= 3; ++id)
        EXPECT_TRUE(state(id) & STATE_SYSTEM_SELECTED) << id;
    IEnumVARIANT* all = selection();
    ASSERT_NE(all, nullptr);
    VARIANT got[4];
    ULONG n = 0;
    EXPECT_EQ(all->Next(4, got, &n), S_FALSE);  // only three
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(std::vector<long>({one(got[0]), one(got[1]), one(got[2])}),
              std::vector<long>({1, 2, 3}));
    all->Release();
}

TEST_F(RollList, PlacesInScreenPixelsAndHitTests) {
    open(threeEntries, 80);
    POINT origin{0, 0};
    ClientToScreen(roll, &origin);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(place(i + 1), expectedPlace(i)) << i;
    // The first entry's row lies below its day heading, the width of the client.
    EXPECT_EQ(place(1), std::vector<long>({origin.x, origin.y + 30, w.view.width, 46}));
    RECT client{};
    GetClientRect(roll, &client);
    EXPECT_EQ(place(CHILDID_SELF),
              std::vector<long>({origin.x, origin.y, client.right, client.bottom}));

    VARIANT v;
    ASSERT_EQ(list->accHitTest(origin.x + 20, origin.y + 50, &v), S_OK);
    EXPECT_EQ(one(v), 1);
    ASSERT_EQ(list->accHitTest(origin.x + 20, origin.y + 78, &v), S_OK);
    EXPECT_EQ(one(v), 2);
    ASSERT_EQ(list->accHitTest(origin.x + 20, origin.y + 10, &v), S_OK);
    EXPECT_EQ(one(v), CHILDID_SELF);  // the day heading
    EXPECT_EQ(list->accHitTest(origin.x - 5, origin.y + 50, &v), S_FALSE);
    EXPECT_EQ(one(v), -1);
}

TEST_F(RollList, AReadersSelectionMovesTheViewsAndIsAnnounced) {
    open(threeEntries, 80);
    ASSERT_EQ(list->accSelect(SELFLAG_TAKESELECTION, child(3)), S_OK);
    EXPECT_EQ(w.view.selected, 2);
    // Scrolled into sight, with its day heading.
    const rect r = entryPlace(w.view, w.layout, 2);
    EXPECT_GE(r.T, 0);
    EXPECT_LE(r.B, w.view.height);
    EXPECT_EQ(state(3), itemState | STATE_SYSTEM_SELECTED);
    ASSERT_TRUE(awaitEvents(2));
    EXPECT_EQ(events, (std::vector<heardEvent>{{EVENT_OBJECT_SELECTION, OBJID_CLIENT, 3},
                                               {EVENT_OBJECT_FOCUS, OBJID_CLIENT, 3}}));

    // The focus goes with the selection; Ctrl+A's whole roll is given up.
    w.view.all = true;
    ASSERT_EQ(list->accSelect(SELFLAG_TAKEFOCUS, child(1)), S_OK);
    EXPECT_EQ(w.view.selected, 0);
    EXPECT_FALSE(w.view.all);
    EXPECT_EQ(w.view.scroll, 0);
    ASSERT_EQ(list->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, child(2)), S_OK);
    EXPECT_EQ(w.view.selected, 1);

    // One entry at a time: adding, extending or removing changes nothing.
    for (long flags : {SELFLAG_NONE, SELFLAG_ADDSELECTION, SELFLAG_REMOVESELECTION,
                       SELFLAG_EXTENDSELECTION, SELFLAG_EXTENDSELECTION | SELFLAG_ADDSELECTION})
        EXPECT_EQ(list->accSelect(flags, child(3)), S_FALSE) << std::hex << flags;
    EXPECT_EQ(w.view.selected, 1);
    // The list itself takes the keyboard focus, not a selection.
    EXPECT_EQ(list->accSelect(SELFLAG_TAKEFOCUS, child(CHILDID_SELF)), S_OK);
    EXPECT_EQ(list->accSelect(SELFLAG_TAKESELECTION, child(CHILDID_SELF)), S_FALSE);
    EXPECT_EQ(w.view.selected, 1);

    // What MSAA forbids, as the main window's object refuses it.
    for (long flags :
         std::vector<long>{SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION,
                           SELFLAG_TAKESELECTION | SELFLAG_EXTENDSELECTION, 0x20L, -1L, LONG_MIN}) {
        EXPECT_EQ(list->accSelect(flags, child(3)), E_INVALIDARG) << std::hex << flags;
        EXPECT_EQ(list->accSelect(flags, child(CHILDID_SELF)), E_INVALIDARG) << std::hex << flags;
    }
    EXPECT_EQ(w.view.selected, 1);
}

TEST_F(RollList, NavigationAlongTheColumn) {
    open(threeEntries);
    struct Case {
        long dir, from, to;  // to -1: nothing that way (S_FALSE), 0: a bad argument
    };
    const Case cases[] = {
        {NAVDIR_FIRSTCHILD, CHILDID_SELF, 1},
        {NAVDIR_LASTCHILD, CHILDID_SELF, 3},
        {NAVDIR_NEXT, 1, 2},
        {NAVDIR_DOWN, 2, 3},
        {NAVDIR_PREVIOUS, 3, 2},
        {NAVDIR_UP, 2, 1},
        {NAVDIR_NEXT, 3, -1},
        {NAVDIR_DOWN, 3, -1},
        {NAVDIR_PREVIOUS, 1, -1},
        {NAVDIR_UP, 1, -1},
        {NAVDIR_LEFT, 2, -1},
        {NAVDIR_RIGHT, 2, -1},
        {NAVDIR_NEXT, CHILDID_SELF, -1},
        {NAVDIR_FIRSTCHILD, 1, 0},
        {0, 1, 0},
        {0x9, 1, 0},
    };
    for (const Case& c : cases) {
        VARIANT end;
        end.vt = VT_BSTR;  // whatever a caller left in it
        const HRESULT hr = list->accNavigate(c.dir, child(c.from), &end);
        EXPECT_EQ(hr, c.to > 0   ? S_OK
                      : c.to < 0 ? S_FALSE
                                 : E_INVALIDARG)
            << c.dir << " " << c.from;
        EXPECT_EQ(one(end), c.to > 0 ? c.to : -1) << c.dir << " " << c.from;
    }
}

TEST_F(RollList, BadArgumentsAreRefusedAndNeverFollowed) {
    open(threeEntries);
    VARIANT wrong;
    VariantInit(&wrong);
    wrong.vt = VT_BSTR;
    wrong.bstrVal = nullptr;
    VARIANT nullRef;
    VariantInit(&nullRef);
    nullRef.vt = VT_BYREF | VT_I4;
    nullRef.plVal = nullptr;
    for (const VARIANT& bad : {child(4), child(-1), child(LONG_MAX), wrong, nullRef}) {
        BSTR b = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(list->get_accName(bad, &b), E_INVALIDARG);
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(list->get_accDescription(bad, &b), E_INVALIDARG);
        EXPECT_EQ(list->get_accDefaultAction(bad, &b), E_INVALIDARG);
        VARIANT v;
        EXPECT_EQ(list->get_accRole(bad, &v), E_INVALIDARG);
        EXPECT_EQ(v.vt, VT_EMPTY);
        EXPECT_EQ(list->get_accState(bad, &v), E_INVALIDARG);
        EXPECT_EQ(list->accNavigate(NAVDIR_NEXT, bad, &v), E_INVALIDARG);
        long x = 1, y = 1, cx = 1, cy = 1;
        EXPECT_EQ(list->accLocation(&x, &y, &cx, &cy, bad), E_INVALIDARG);
        EXPECT_EQ(std::vector<long>({x, y, cx, cy}), std::vector<long>(4, 0));
        EXPECT_EQ(list->accSelect(SELFLAG_TAKESELECTION, bad), E_INVALIDARG);
        EXPECT_EQ(list->accDoDefaultAction(bad), E_INVALIDARG);
        IDispatch* sub = nullptr;
        EXPECT_EQ(list->get_accChild(bad, &sub), E_INVALIDARG);
    }
    EXPECT_EQ(w.view.selected, -1);

    // Null answers.
    long x = 0;
    EXPECT_EQ(list->get_accName(child(1), nullptr), E_POINTER);
    EXPECT_EQ(list->get_accDescription(child(1), nullptr), E_POINTER);
    EXPECT_EQ(list->get_accValue(child(1), nullptr), E_POINTER);
    EXPECT_EQ(list->get_accRole(child(1), nullptr), E_POINTER);
    EXPECT_EQ(list->get_accState(child(1), nullptr), E_POINTER);
    EXPECT_EQ(list->get_accChildCount(nullptr), E_POINTER);
    EXPECT_EQ(list->get_accFocus(nullptr), E_POINTER);
    EXPECT_EQ(list->get_accSelection(nullptr), E_POINTER);
    EXPECT_EQ(list->get_accParent(nullptr), E_POINTER);
    EXPECT_EQ(list->get_accChild(child(1), nullptr), E_POINTER);
    EXPECT_EQ(list->accHitTest(0, 0, nullptr), E_POINTER);
    EXPECT_EQ(list->accNavigate(NAVDIR_NEXT, child(1), nullptr), E_POINTER);
    EXPECT_EQ(list->accLocation(&x, &x, &x, nullptr, child(1)), E_POINTER);

    // Late binding reaches the same answers.
    VARIANT arg = child(2), result;
    VariantInit(&result);
    DISPPARAMS params{&arg, nullptr, 1, 0};
    ASSERT_EQ(list->Invoke(DISPID_ACC_NAME, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                           &params, &result, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(fromU16(result.bstrVal), "100 USD→TL = 3.412,34, 14:05");
    VariantClear(&result);
}

// Child ids of every variant type (child_id_types.h); a refused one neither selects nor
// recalls anything.
TEST_F(RollList, ChildIdsByVariantType) {
    open(threeEntries);
    checkChildIdTypes(list);
    MSG m;
    while (PeekMessageW(&m, roll, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
    EXPECT_EQ(w.view.selected, -1);
    EXPECT_EQ(a.calc->Display(), "0");
}

TEST_F(RollList, DefaultActionRecallsFromTheWindowsQueue) {
    open(threeEntries);
    ASSERT_EQ(list->accDoDefaultAction(child(1)), S_OK);
    // Posted, not run inside the call.
    EXPECT_EQ(a.calc->Display(), "0");
    EXPECT_TRUE(pumpUntil([&] { return a.calc->Display() == "19"; }));
    // "HATA" has nothing to put on the display; the list itself has no action.
    EXPECT_EQ(list->accDoDefaultAction(child(3)), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(list->accDoDefaultAction(child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);

    // While a menu or the message box is open: refused, and a recall posted before it opened is
    // dropped when its loop hands it over.
    a.modal = true;
    EXPECT_EQ(list->accDoDefaultAction(child(2)), DISP_E_MEMBERNOTFOUND);
    ASSERT_TRUE(PostMessageW(roll, rollRecallMessage, 1, 0));
    MSG m;
    while (PeekMessageW(&m, roll, rollRecallMessage, rollRecallMessage, PM_REMOVE))
        DispatchMessageW(&m);
    EXPECT_EQ(a.calc->Display(), "19");
    a.modal = false;
    ASSERT_EQ(list->accDoDefaultAction(child(2)), S_OK);
    EXPECT_TRUE(pumpUntil([&] { return a.calc->Display() == "3.412,34"; }));
}

TEST_F(RollList, EventsForASelectionANewEntryAndANewRoll) {
    open(threeEntries);
    rollAccessibleSelected(roll, 1);
    rollAccessibleAdded(roll, 3);
    rollAccessibleReset(roll);
    rollAccessibleSelected(roll, -1);
    ASSERT_TRUE(awaitEvents(7));
    EXPECT_EQ(events,
              (std::vector<heardEvent>{{EVENT_OBJECT_SELECTION, OBJID_CLIENT, 2},
                                       {EVENT_OBJECT_FOCUS, OBJID_CLIENT, 2},
                                       {EVENT_OBJECT_CREATE, OBJID_CLIENT, 4},
                                       {EVENT_OBJECT_REORDER, OBJID_CLIENT, CHILDID_SELF},
                                       {EVENT_OBJECT_REORDER, OBJID_CLIENT, CHILDID_SELF},
                                       {EVENT_OBJECT_SELECTIONWITHIN, OBJID_CLIENT, CHILDID_SELF},
                                       {EVENT_OBJECT_FOCUS, OBJID_CLIENT, CHILDID_SELF}}));
}

// The children are the entries the window has laid out: a new entry joins with the window's
// new layout, and a cleared roll has none at once, whatever the layout still holds.
TEST_F(RollList, ChildrenFollowTheRollAndTheWindowsLayout) {
    open(threeEntries);
    // Written (a failure would be told).
    ASSERT_FALSE(a.roll.addTellsFailure(at(20, 9, 30, "2 × 3 =", "6"), true));
    EXPECT_EQ(childCount(), 3);
    w.layout = layoutRoll(a.roll.entries(), w.view.dpi);
    ASSERT_EQ(childCount(), 4);
    EXPECT_EQ(name(4), "2 × 3 = 6, 09:30");
    EXPECT_EQ(place(4), expectedPlace(3));

    w.view.selected = 3;
    a.roll.clear();
    EXPECT_EQ(childCount(), 0);
    BSTR b = nullptr;
    EXPECT_EQ(list->get_accName(child(1), &b), E_INVALIDARG);
    VARIANT v;
    EXPECT_EQ(list->get_accSelection(&v), S_FALSE);
    EXPECT_EQ(list->accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &v), S_FALSE);
    EXPECT_EQ(list->accNavigate(NAVDIR_LASTCHILD, child(CHILDID_SELF), &v), S_FALSE);
    POINT origin{0, 0};
    ClientToScreen(roll, &origin);
    ASSERT_EQ(list->accHitTest(origin.x + 20, origin.y + 50, &v), S_OK);
    EXPECT_EQ(one(v), CHILDID_SELF);
}

// A full roll: every answer is about one entry, the last as easily as the first.
TEST_F(RollList, TenThousandEntries) {
    std::vector<RollEntry> many;
    for (int i = 0; i < 10000; ++i)
        many.push_back(at(1 + i / 500, (i % 500) / 60, i % 60,
                          std::to_string(i) + " + 1 =", std::to_string(i + 1)));
    open(many);
    ASSERT_EQ(childCount(), 10000);
    EXPECT_EQ(name(10000), "9999 + 1 = 10000, 08:39");
    EXPECT_EQ(description(10000), "20 Aralık 2026 Pazar");
    ASSERT_EQ(list->accSelect(SELFLAG_TAKESELECTION, child(10000)), S_OK);
    EXPECT_EQ(w.view.scroll, maxScroll(w.view, w.layout));
    EXPECT_EQ(place(10000), expectedPlace(9999));
    EXPECT_EQ(state(10000), itemState | STATE_SYSTEM_SELECTED);
    EXPECT_EQ(state(1), itemState | STATE_SYSTEM_OFFSCREEN);
    VARIANT v;
    ASSERT_EQ(list->accNavigate(NAVDIR_LASTCHILD, child(CHILDID_SELF), &v), S_OK);
    EXPECT_EQ(one(v), 10000);

    // The whole roll selected: handed out one by one.
    w.view.all = true;
    IEnumVARIANT* all = selection();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->Skip(9998), S_OK);
    IEnumVARIANT* copy = nullptr;
    ASSERT_EQ(all->Clone(&copy), S_OK);
    VARIANT got[3];
    ULONG n = 0;
    EXPECT_EQ(all->Next(3, got, &n), S_FALSE);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(std::vector<long>({one(got[0]), one(got[1])}), std::vector<long>({9999, 10000}));
    EXPECT_EQ(all->Skip(1), S_FALSE);
    ASSERT_EQ(copy->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(one(got[0]), 9999);
    EXPECT_EQ(copy->Next(2, got, nullptr), E_INVALIDARG);  // how many came must be told
    ASSERT_EQ(all->Reset(), S_OK);
    ASSERT_EQ(all->Next(1, got, &n), S_OK);
    EXPECT_EQ(one(got[0]), 1);
    copy->Release();
    all->Release();
}

TEST_F(RollList, ObjectOutlivesItsWindowAndThenFails) {
    open(threeEntries);
    EXPECT_EQ(name(1), "12 + 7 = 19, 14:03");
    DestroyWindow(roll);
    roll = nullptr;
    BSTR b = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(list->get_accName(child(1), &b), E_FAIL);
    EXPECT_EQ(b, nullptr);
    long n = 0;
    EXPECT_EQ(list->get_accChildCount(&n), E_FAIL);
    VARIANT v;
    EXPECT_EQ(list->get_accSelection(&v), E_FAIL);
    EXPECT_EQ(list->get_accFocus(&v), E_FAIL);
    EXPECT_EQ(list->accHitTest(0, 0, &v), E_FAIL);
    EXPECT_EQ(list->accSelect(SELFLAG_TAKESELECTION, child(1)), E_FAIL);
    EXPECT_EQ(list->accDoDefaultAction(child(1)), E_FAIL);
    IDispatch* parent = nullptr;
    EXPECT_EQ(list->get_accParent(&parent), E_FAIL);
}

}  // namespace
}  // namespace kalvora
