// The main window's class and procedure on a message-only window (it needs no display), bound to
// a real application record on the Win32 platform whose settings file is a temporary one, removed
// afterwards; and a pump for the thread's messages, every wait bounded.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/settings.h"
#include "paint/paint_cache.h"
#include "ui/app.h"
#include "win/platform_win.h"
#include "win/window_class.h"
#include "win/wndproc.h"

namespace kalvora {

class testWindow : public testing::Test {
  protected:
    void SetUp() override {
        wchar_t dir[MAX_PATH], file[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        GetTempFileNameW(dir, L"klv", 0, file);
        iniPath = file;
        Settings s;
        s.path = std::string(iniPath.begin(), iniPath.end());  // the temp path is ASCII
        a.initState(s);
        a.initKeys(96);
        const HINSTANCE module = GetModuleHandleW(nullptr);
        ASSERT_TRUE(registerWindowClass(module, L"KalvoraPencereTest"));
        bindApp(&a, &frames);
        hwnd = CreateWindowExW(0, L"KalvoraPencereTest", L"Kalvora", 0, 0, 0, a.clientWidth(),
                               a.clientHeight(), HWND_MESSAGE, nullptr, module, nullptr);
        ASSERT_NE(hwnd, nullptr);
        sys.setWindow(hwnd);
    }
    void TearDown() override {
        if (hwnd) DestroyWindow(hwnd);
        bindApp(nullptr, nullptr);
        DeleteFileW(iniPath.c_str());
    }
    LRESULT send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageW(hwnd, msg, w, l); }
    // Pumps the thread's messages until the condition holds or the time is up.
    bool pumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > ms) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&m);
        }
        return true;
    }

    winPlatform sys;
    app a{sys};
    HWND hwnd = nullptr;  // null once a test has destroyed the window itself
    paintCache frames;    // the cache the window procedure paints with
    std::wstring iniPath;
};

}  // namespace kalvora
