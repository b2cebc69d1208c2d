#include "win/window_class.h"

#include "win/wndproc.h"

namespace kalvora {

bool registerWindowClass(HINSTANCE module, const wchar_t* name, HICON bigIcon, HICON smallIcon,
                         HCURSOR cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = 0;  // no double clicks: two quick clicks are two presses
    wc.lpfnWndProc = wndProc;
    wc.hInstance = module;
    wc.hIcon = bigIcon;
    wc.hCursor = cursor;
    wc.hbrBackground = nullptr;  // painting covers every pixel
    wc.lpszClassName = name;
    wc.hIconSm = smallIcon;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace kalvora
