// A small screen reader for the end-to-end tests: it finds the Kalvora window from its own
// process and talks to it only through MSAA (oleacc), as NVDA or JAWS would.
//
//   e2e_reader.exe tree
//   e2e_reader.exe invoke NAME...
//   e2e_reader.exe press NAME COUNT
//   e2e_reader.exe state NAME
//   e2e_reader.exe focus NAME
//   e2e_reader.exe await CHILD value|name TEXT
//   e2e_reader.exe listen CHILD value|name UNTIL COUNT READY-FILE
//   e2e_reader.exe focuses COUNT READY-FILE
//   e2e_reader.exe outlive READY-FILE
//   e2e_reader.exe roll
//
// tree prints, one line each, tab-separated (UTF-8):
//   client  NAME  ROLE  CHILD-COUNT  FOCUS-CHILD
//   origin  X  Y                       the client area's top-left corner on the screen
//   child   ID  ROLE  NAME  VALUE  X  Y  W  H  HIT  STATE  SHORTCUT  ACTION
// for every child of AccessibleChildren, where X Y W H is accLocation (screen pixels) and HIT
// the child that accHitTest answers for the middle of that place.
// invoke finds each child by its name and calls accDoDefaultAction on it, in order.
// press calls accDoDefaultAction on the child of that name COUNT times, as fast as it can, and
// prints "ok N" (the calls answered S_OK) and "refused N HRESULT" for each other answer, in
// the order first met; it fails only when a call answers something other than S_OK or
// DISP_E_MEMBERNOTFOUND (what a key answers while a menu or box of the program is open).
// state prints the child's state (get_accState) as a decimal number.
// focus moves the focus to the child of that name (accSelect with SELFLAG_TAKEFOCUS) and prints
// what get_accFocus answers then, and whether that child's state says focused ("focused" or
// "not focused").
// await reads the child's value or name at once and then at each value-change or name-change
// event of that child, until it equals TEXT; it prints what it read last.
// listen writes READY-FILE once its event hook is in place, then counts the child's value-change
// (or name-change) events, reading the value (name) after each, until at least COUNT events
// have come and the text read after the last of them is UNTIL; it prints "events N" and then
// each text read. (A text read may already be a later one: reading lags behind the events.)
// focuses writes READY-FILE once its event hook is in place, then waits for COUNT focus events
// of the window's client; it prints "events N", the child of each event in order, and then what
// get_accFocus answers and whether that child's state says focused, read after the last event.
// outlive holds the client object, writes READY-FILE, waits for the Kalvora process to end and
// then asks the object for a name: it prints the HRESULT, which must be a failure.
// roll finds the roll window ("Kağıt rulo", a top-level window of the Kalvora window's process)
// and prints the name of each child of its client object, one a line, in child order; exit
// status 3 when that window is not there.
//
// Events come through SetWinEventHook out of context, for every process (Wine delivers nothing
// with WINEVENT_SKIPOWNPROCESS and a process id). Every wait is bounded (15 s); exit status 0
// on success, 1 when a wait ran out or a call failed, 2 for bad arguments, 3 when no window.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "tests/win/variant_child.h"

namespace {

constexpr DWORD waitLimitMs = 15000;

HWND target = nullptr;

std::string utf8(const std::wstring& w) {
    if (w.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &out[0], n, nullptr,
                        nullptr);
    return out;
}

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

using kalvora::child;

std::wstring taken(HRESULT hr, BSTR b) {
    std::wstring out = (SUCCEEDED(hr) && b) ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    return out;
}

std::wstring nameOf(IAccessible* acc, long id) {
    BSTR b = nullptr;
    HRESULT hr = acc->get_accName(child(id), &b);
    return taken(hr, b);
}

std::wstring valueOf(IAccessible* acc, long id) {
    BSTR b = nullptr;
    HRESULT hr = acc->get_accValue(child(id), &b);
    return taken(hr, b);
}

IAccessible* clientObject() {
    target = FindWindowW(L"KalvoraPencere", L"Kalvora");
    if (!target) return nullptr;
    IAccessible* acc = nullptr;
    if (AccessibleObjectFromWindow(target, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&acc)) != S_OK)
        return nullptr;
    return acc;
}

int tree(IAccessible* acc) {
    long count = 0;
    if (acc->get_accChildCount(&count) != S_OK) return 1;
    VARIANT role, focus;
    acc->get_accRole(child(CHILDID_SELF), &role);
    acc->get_accFocus(&focus);
    say("client\t" + utf8(nameOf(acc, CHILDID_SELF)) + "\t" + std::to_string(role.lVal) + "\t" +
        std::to_string(count) + "\t" + (focus.vt == VT_I4 ? std::to_string(focus.lVal) : "-"));
    POINT origin{0, 0};
    ClientToScreen(target, &origin);
    say("origin\t" + std::to_string(origin.x) + "\t" + std::to_string(origin.y));

    std::vector<VARIANT> kids(static_cast<std::size_t>(count));
    LONG got = 0;
    if (FAILED(AccessibleChildren(acc, 0, count, kids.data(), &got))) return 1;
    for (LONG i = 0; i < got; ++i) {
        if (kids[i].vt != VT_I4) {
            say("child\tnot-simple");
            VariantClear(&kids[i]);
            continue;
        }
        const long id = kids[i].lVal;
        VARIANT r, state, hit;
        acc->get_accRole(child(id), &r);
        acc->get_accState(child(id), &state);
        long x = 0, y = 0, w = 0, h = 0;
        acc->accLocation(&x, &y, &w, &h, child(id));
        VariantInit(&hit);
        acc->accHitTest(x + w / 2, y + h / 2, &hit);
        BSTR b = nullptr;
        HRESULT hr = acc->get_accKeyboardShortcut(child(id), &b);
        const std::wstring shortcut = taken(hr, b);
        hr = acc->get_accDefaultAction(child(id), &b);
        const std::wstring action = taken(hr, b);
        say("child\t" + std::to_string(id) + "\t" + std::to_string(r.lVal) + "\t" +
            utf8(nameOf(acc, id)) + "\t" + utf8(valueOf(acc, id)) + "\t" + std::to_string(x) +
            "\t" + std::to_string(y) + "\t" + std::to_string(w) + "\t" + std::to_string(h) + "\t" +
            (hit.vt == VT_I4 ? std::to_string(hit.lVal) : "-") + "\t" + std::to_string(state.lVal) +
            "\t" + utf8(shortcut) + "\t" + utf8(action));
    }
    return 0;
}

// The first child with that name, 0 for none.
long childNamed(IAccessible* acc, const wchar_t* name) {
    long count = 0;
    if (acc->get_accChildCount(&count) != S_OK) return 0;
    for (long id = 1; id <= count; ++id)
        if (nameOf(acc, id) == name) return id;
    return 0;
}

int focus(IAccessible* acc, const wchar_t* name) {
    const long id = childNamed(acc, name);
    if (!id || acc->accSelect(SELFLAG_TAKEFOCUS, child(id)) != S_OK) return 1;
    VARIANT f, state;
    if (acc->get_accFocus(&f) != S_OK || f.vt != VT_I4) return 1;
    if (acc->get_accState(child(id), &state) != S_OK) return 1;
    say(std::to_string(f.lVal));
    say((state.lVal & STATE_SYSTEM_FOCUSED) ? "focused" : "not focused");
    return 0;
}

int invoke(IAccessible* acc, int n, wchar_t** names) {
    for (int k = 0; k < n; ++k) {
        const long found = childNamed(acc, names[k]);
        if (!found || acc->accDoDefaultAction(child(found)) != S_OK) {
            say("cannot invoke " + utf8(names[k]));
            return 1;
        }
    }
    return 0;
}

int press(IAccessible* acc, const wchar_t* name, long count) {
    const long id = childNamed(acc, name);
    if (!id || count < 1) return 1;
    long ok = 0;
    std::vector<std::pair<HRESULT, long>> refused;
    for (long k = 0; k < count; ++k) {
        const HRESULT hr = acc->accDoDefaultAction(child(id));
        if (hr == S_OK) {
            ++ok;
            continue;
        }
        auto it = refused.begin();
        while (it != refused.end() && it->first != hr)
            ++it;
        if (it == refused.end())
            refused.push_back({hr, 1});
        else
            ++it->second;
    }
    say("ok " + std::to_string(ok));
    bool expected = true;
    for (const auto& [hr, n] : refused) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
        say("refused " + std::to_string(n) + " " + code);
        expected = expected && hr == DISP_E_MEMBERNOTFOUND;
    }
    return expected ? 0 : 1;
}

int state(IAccessible* acc, const wchar_t* name) {
    const long id = childNamed(acc, name);
    VARIANT s;
    VariantInit(&s);
    if (!id || acc->get_accState(child(id), &s) != S_OK || s.vt != VT_I4) return 1;
    say(std::to_string(s.lVal));
    return 0;
}

// What the event callback watches for, and what it heard.
struct listening {
    long child = 1;
    bool byName = false;
    std::wstring until;
    int count = 0;  // events to wait for before the text counts
    IAccessible* acc = nullptr;
    int events = 0;
    std::size_t read = 0;  // events of `events` handled so far
    std::vector<std::wstring> heard;
    bool done = false;
};
listening watch;

// The callback only counts: the reading is done afterwards, in order. A cross-process call made
// inside the callback would let the next event's callback run while it waits, and the texts
// read would arrive out of order (as screen readers know, they queue events too).
void CALLBACK onEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG childId, DWORD, DWORD) {
    if (hwnd == target && object == OBJID_CLIENT && childId == watch.child) ++watch.events;
}

// The focus events of the client, any child, in the order they came.
std::vector<LONG> focusMoves;
void CALLBACK onFocus(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG childId, DWORD, DWORD) {
    if (hwnd == target && object == OBJID_CLIENT) focusMoves.push_back(childId);
}

// Reads the text for each event not yet handled: the object the event names, asked at once.
void readPending() {
    while (watch.read < static_cast<std::size_t>(watch.events) && !watch.done) {
        ++watch.read;
        IAccessible* from = nullptr;
        VARIANT which;
        VariantInit(&which);
        std::wstring text;
        if (AccessibleObjectFromEvent(target, static_cast<DWORD>(OBJID_CLIENT),
                                      static_cast<DWORD>(watch.child), &from, &which) == S_OK) {
            BSTR b = nullptr;
            HRESULT hr =
                watch.byName ? from->get_accName(which, &b) : from->get_accValue(which, &b);
            text = taken(hr, b);
            from->Release();
        }
        watch.heard.push_back(text);
        if (text == watch.until && watch.read >= static_cast<std::size_t>(watch.count))
            watch.done = true;
    }
}

// Runs the message loop (which delivers out-of-context events) until done or the limit.
bool pumpUntilDone() {
    const DWORD start = GetTickCount();
    while (!watch.done) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= waitLimitMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, waitLimitMs - spent, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
        readPending();
    }
    return true;
}

HWINEVENTHOOK hookFor(bool byName) {
    const DWORD event = byName ? EVENT_OBJECT_NAMECHANGE : EVENT_OBJECT_VALUECHANGE;
    return SetWinEventHook(event, event, nullptr, onEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
}

bool parseKind(const wchar_t* kind, bool& byName) {
    if (std::wcscmp(kind, L"value") == 0) return byName = false, true;
    if (std::wcscmp(kind, L"name") == 0) return byName = true, true;
    return false;
}

int await(IAccessible* acc) {
    HWINEVENTHOOK hook = hookFor(watch.byName);
    if (!hook) return 1;
    // Now that no event can be missed, the text as it stands.
    const std::wstring now = watch.byName ? nameOf(acc, watch.child) : valueOf(acc, watch.child);
    watch.heard.push_back(now);
    if (now == watch.until) watch.done = true;
    const bool ok = pumpUntilDone();
    UnhookWinEvent(hook);
    say(utf8(watch.heard.back()));
    return ok ? 0 : 1;
}

bool ready(const wchar_t* file) {
    HANDLE f = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    CloseHandle(f);
    return true;
}

int listen(const wchar_t* readyFile) {
    HWINEVENTHOOK hook = hookFor(watch.byName);
    if (!hook || !ready(readyFile)) return 1;
    const bool ok = pumpUntilDone();
    UnhookWinEvent(hook);
    say("events " + std::to_string(watch.events));
    for (const std::wstring& t : watch.heard)
        say(utf8(t));
    return ok ? 0 : 1;
}

int focuses(IAccessible* acc, int count, const wchar_t* readyFile) {
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, onFocus,
                                         0, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook || !ready(readyFile)) return 1;
    const DWORD start = GetTickCount();
    bool ok = true;
    while (static_cast<int>(focusMoves.size()) < count) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= waitLimitMs) {
            ok = false;
            break;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, waitLimitMs - spent, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&m);
    }
    UnhookWinEvent(hook);
    say("events " + std::to_string(focusMoves.size()));
    for (LONG id : focusMoves)
        say(std::to_string(id));
    VARIANT f, state;
    VariantInit(&f);
    if (acc->get_accFocus(&f) != S_OK || f.vt != VT_I4) return 1;
    if (acc->get_accState(child(f.lVal), &state) != S_OK) return 1;
    say("focus " + std::to_string(f.lVal) + " " +
        ((state.lVal & STATE_SYSTEM_FOCUSED) ? "focused" : "not focused"));
    return ok ? 0 : 1;
}

// The roll window of the process that owns target: a top-level window of that title.
HWND rollWindowOf(HWND main) {
    struct search {
        DWORD process = 0;
        HWND found = nullptr;
    } s;
    GetWindowThreadProcessId(main, &s.process);
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<search*>(param);
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            wchar_t title[32] = {};
            GetWindowTextW(hwnd, title, 32);
            if (process != s->process || std::wcscmp(title, L"Kağıt rulo") != 0) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

int roll() {
    const HWND window = rollWindowOf(target);
    IAccessible* list = nullptr;
    if (!window ||
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&list)) != S_OK) {
        say("no accessible roll window");
        return 3;
    }
    long count = 0;
    const bool ok = list->get_accChildCount(&count) == S_OK;
    for (long id = 1; ok && id <= count; ++id)
        say(utf8(nameOf(list, id)));
    list->Release();
    return ok ? 0 : 1;
}

int outlive(IAccessible* acc, const wchar_t* readyFile) {
    DWORD pid = 0;
    GetWindowThreadProcessId(target, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process || !ready(readyFile)) return 1;
    const DWORD waited = WaitForSingleObject(process, waitLimitMs);
    CloseHandle(process);
    if (waited != WAIT_OBJECT_0) return 1;
    BSTR b = nullptr;
    const HRESULT hr = acc->get_accName(child(1), &b);
    SysFreeString(b);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    say(text);
    return FAILED(hr) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* acc = clientObject();
    if (!acc) {
        say("no accessible Kalvora window");
        return 3;
    }
    watch.acc = acc;
    const std::wstring command = argv[1];
    int status = 2;
    if (command == L"tree" && argc == 2) {
        status = tree(acc);
    } else if (command == L"invoke" && argc >= 3) {
        status = invoke(acc, argc - 2, argv + 2);
    } else if (command == L"press" && argc == 4) {
        status = press(acc, argv[2], std::wcstol(argv[3], nullptr, 10));
    } else if (command == L"state" && argc == 3) {
        status = state(acc, argv[2]);
    } else if (command == L"focus" && argc == 3) {
        status = focus(acc, argv[2]);
    } else if (command == L"await" && argc == 5 && parseKind(argv[3], watch.byName)) {
        watch.child = std::wcstol(argv[2], nullptr, 10);
        watch.until = argv[4];
        status = await(acc);
    } else if (command == L"listen" && argc == 7 && parseKind(argv[3], watch.byName)) {
        watch.child = std::wcstol(argv[2], nullptr, 10);
        watch.until = argv[4];
        watch.count = static_cast<int>(std::wcstol(argv[5], nullptr, 10));
        status = listen(argv[6]);
    } else if (command == L"focuses" && argc == 4) {
        status = focuses(acc, static_cast<int>(std::wcstol(argv[2], nullptr, 10)), argv[3]);
    } else if (command == L"outlive" && argc == 3) {
        status = outlive(acc, argv[2]);
    } else if (command == L"roll" && argc == 2) {
        status = roll();
    }
    // After outlive the object's server is gone: Release only frees the proxy.
    acc->Release();
    return status;
}
