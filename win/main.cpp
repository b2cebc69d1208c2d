// Kalvora.exe: start-up in its fixed order, the window class, the window and the message loop.
#include <windows.h>

#include "window_geometry.h"

namespace {

double screenDpi() {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return dpi < 96 ? 96.0 : static_cast<double>(dpi);
}

int scaled(double dpi, int v) {
    return static_cast<int>(v * dpi / 96.0 + 0.5);
}

LRESULT CALLBACK wndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT rc;
            GetClientRect(hwnd, &rc);
            HBRUSH b = CreateSolidBrush(RGB(0x2B, 0x2D, 0x31));
            FillRect(dc, &rc, b);
            DeleteObject(b);
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    SetProcessDPIAware();
    const double dpi = screenDpi();
    HINSTANCE module = GetModuleHandleW(nullptr);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HICON large =
        static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CXICON), 0));
    HICON small = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CXSMICON), 0));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = wndProc;
    wc.hInstance = module;
    wc.hIcon = large;
    wc.hCursor = arrow;
    wc.lpszClassName = L"KalvoraPencere";
    wc.hIconSm = small;
    RegisterClassExW(&wc);

    const kalvora::windowSize outer = kalvora::outerSize(scaled(dpi, 500), scaled(dpi, 614));
    const kalvora::windowOrigin at = kalvora::centredOrigin(
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), outer.W, outer.H);
    HWND hwnd = CreateWindowExW(0, L"KalvoraPencere", L"Kalvora", kalvora::kWindowStyle, at.X, at.Y,
                                outer.W, outer.H, nullptr, nullptr, module, nullptr);
    if (!hwnd) return 1;
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}
