// What the end-to-end tests do from inside Wine: typing through Windows' own input path (which
// cannot drop a character the X keyboard map lacks), the clipboard, and the trusted roots.
//
//   e2e_tool.exe WINDOW-TITLE STEP...
//   e2e_tool.exe --clipboard-set TEXT
//   e2e_tool.exe --clipboard-get
//   e2e_tool.exe --trust-ca FILE.der
//   e2e_tool.exe --dpi-changed WINDOW-TITLE DPI LEFT TOP RIGHT BOTTOM
//   e2e_tool.exe --hold
//
// Typing: brings the top-level window with exactly that title to the foreground, checks that it is
// there, then queues every step with one SendInput call:
//   text:TEXT   each UTF-16 unit of TEXT as a KEYEVENTF_UNICODE press and release (the window
//               reads it as WM_CHAR, like a typed character)
//   key:NAME    a virtual key press and release: Escape, Return, BackSpace, Delete, F1..F12
// Exit status: 0 when every event was queued; 2 for bad arguments; 3 when the window was not
// found or could not be made the foreground window; 4 when SendInput queued fewer events.
// Once it returns, the events are in the window thread's input queue, ahead of anything typed
// afterwards (an xdotool key, say), so the order of a test's input is the order it was sent in.
//
// The clipboard commands set or print (as UTF-8) its Unicode text on the Windows side, with no X
// selection in between: when an X program owns the selection, Wine copies it into the Windows
// clipboard at a moment of its own, which can land after a copy made in the meantime. Exit
// status 5 when the clipboard cannot be opened or holds no text (get), or cannot be set. The text
// printed is the clipboard's, line ends included, as they are.
//
// --hold waits until it is killed: while a program of the prefix runs, Wine keeps its desktop
// process, which otherwise ends after the last program and, ending, can make the window of a
// program started in that moment fail to open.
//
// --dpi-changed sends WM_DPICHANGED to the top-level window with exactly that title, as Windows
// does when the window moves to a monitor of another scale (Wine never sends it): DPI in both
// halves of wParam, and the suggested outer rectangle, written into the window's process first
// (a pointer into this process would mean nothing there). It returns once the window has handled
// the message. Exit status 3 when the window was not found, 5 when the rectangle could not be
// placed or the message not delivered within 10 s.
//
// --trust-ca adds a DER certificate to the current user's root store of the prefix and commits
// the store, so that programs started afterwards trust servers it signed. Exit status 5 when
// the file cannot be read or the certificate not added.
#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct namedKey {
    const wchar_t* name;
    WORD vk;
};

const namedKey keys[] = {
    {L"Escape", VK_ESCAPE}, {L"Return", VK_RETURN}, {L"BackSpace", VK_BACK}, {L"Delete", VK_DELETE},
    {L"F1", VK_F1},         {L"F2", VK_F2},         {L"F3", VK_F3},          {L"F4", VK_F4},
    {L"F5", VK_F5},         {L"F6", VK_F6},         {L"F7", VK_F7},          {L"F8", VK_F8},
    {L"F9", VK_F9},         {L"F10", VK_F10},       {L"F11", VK_F11},        {L"F12", VK_F12},
};

INPUT keyEvent(WORD vk, WORD scan, DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = scan;
    in.ki.dwFlags = flags;
    return in;
}

bool addStep(const std::wstring& step, std::vector<INPUT>& out) {
    if (step.rfind(L"text:", 0) == 0) {
        for (wchar_t unit : step.substr(5)) {
            out.push_back(keyEvent(0, static_cast<WORD>(unit), KEYEVENTF_UNICODE));
            out.push_back(
                keyEvent(0, static_cast<WORD>(unit), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
        }
        return true;
    }
    if (step.rfind(L"key:", 0) == 0) {
        std::wstring name = step.substr(4);
        for (const namedKey& k : keys) {
            if (name == k.name) {
                WORD scan = static_cast<WORD>(MapVirtualKeyW(k.vk, MAPVK_VK_TO_VSC));
                out.push_back(keyEvent(k.vk, scan, 0));
                out.push_back(keyEvent(k.vk, scan, KEYEVENTF_KEYUP));
                return true;
            }
        }
    }
    return false;
}

// Opens the clipboard, waiting out another program that holds it for a moment (bounded). Setting
// data needs an owner window: after OpenClipboard(NULL), EmptyClipboard leaves no owner and
// SetClipboardData fails.
bool openClipboard() {
    static HWND owner =
        CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    for (int i = 0; i < 200; ++i) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

int setClipboard(const std::wstring& text) {
    if (!openClipboard()) return 5;
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool ok = false;
    if (block) {
        std::memcpy(GlobalLock(block), text.c_str(), bytes);
        GlobalUnlock(block);
        ok = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, block);
        if (!ok) GlobalFree(block);
    }
    CloseClipboard();
    return ok ? 0 : 5;
}

int printClipboard() {
    if (!openClipboard()) return 5;
    std::string utf8;
    bool ok = false;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
            if (n > 0) {
                utf8.resize(static_cast<std::size_t>(n));
                WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], n, nullptr, nullptr);
                utf8.pop_back();  // the terminating zero
                ok = true;
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (!ok) return 5;
    // Byte for byte: in text mode the C library would write each LF of the text as CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}

int trustCa(const wchar_t* file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> der((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (der.empty()) return 5;
    HCERTSTORE store =
        CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (!store) return 5;
    const bool ok = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(),
                                                     static_cast<DWORD>(der.size()),
                                                     CERT_STORE_ADD_REPLACE_EXISTING, nullptr) &&
                    CertControlStore(store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    CertCloseStore(store, 0);
    return ok ? 0 : 5;
}

int dpiChanged(const wchar_t* title, const wchar_t* const* numbers) {
    HWND target = FindWindowW(nullptr, title);
    if (!target) {
        std::fwprintf(stderr, L"e2e_tool: no window titled %ls\n", title);
        return 3;
    }
    const UINT dpi = static_cast<UINT>(std::wcstoul(numbers[0], nullptr, 10));
    const RECT suggested{std::wcstol(numbers[1], nullptr, 10), std::wcstol(numbers[2], nullptr, 10),
                         std::wcstol(numbers[3], nullptr, 10),
                         std::wcstol(numbers[4], nullptr, 10)};
    DWORD pid = 0;
    GetWindowThreadProcessId(target, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return 5;
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    bool ok = remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
    DWORD_PTR answer = 0;
    ok = ok && SendMessageTimeoutW(target, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                   reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 10000, &answer);
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return ok ? 0 : 5;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"--clipboard-set") == 0) return setClipboard(argv[2]);
    if (argc == 2 && std::wcscmp(argv[1], L"--clipboard-get") == 0) return printClipboard();
    if (argc == 3 && std::wcscmp(argv[1], L"--trust-ca") == 0) return trustCa(argv[2]);
    if (argc == 8 && std::wcscmp(argv[1], L"--dpi-changed") == 0)
        return dpiChanged(argv[2], argv + 3);
    if (argc == 2 && std::wcscmp(argv[1], L"--hold") == 0) {
        for (;;)
            Sleep(INFINITE);
    }
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: e2e_tool.exe WINDOW-TITLE text:TEXT|key:NAME...\n");
        return 2;
    }
    std::vector<INPUT> events;
    for (int i = 2; i < argc; ++i) {
        if (!addStep(argv[i], events)) {
            std::fwprintf(stderr, L"e2e_tool: unknown step %ls\n", argv[i]);
            return 2;
        }
    }
    HWND target = FindWindowW(nullptr, argv[1]);
    if (!target) {
        std::fwprintf(stderr, L"e2e_tool: no window titled %ls\n", argv[1]);
        return 3;
    }
    if (GetForegroundWindow() != target) SetForegroundWindow(target);
    if (GetForegroundWindow() != target) {
        std::fwprintf(stderr, L"e2e_tool: %ls is not the foreground window\n", argv[1]);
        return 3;
    }
    if (events.empty()) return 0;
    UINT sent = SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
    if (sent != events.size()) {
        std::fwprintf(stderr, L"e2e_tool: SendInput queued %u of %u events (error %lu)\n", sent,
                      static_cast<unsigned>(events.size()), GetLastError());
        return 4;
    }
    return 0;
}
