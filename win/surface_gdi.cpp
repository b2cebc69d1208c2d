#include "surface_gdi.h"

#include "paint.h"

namespace kalvora {

void gdiSurface::fillRect(int left, int top, int right, int bottom, std::uint32_t color) {
    // An empty or inverted rectangle covers nothing (Wine's FillRect would order the corners).
    if (right <= left || bottom <= top) return;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(color));
    if (!brush) return;
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void onPaint(HWND hwnd, app& a) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    if (!screen) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int w = client.right, h = client.bottom;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, w, h) : nullptr;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        gdiSurface out(memory);
        paint(a, out);
        BitBlt(screen, 0, 0, w, h, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
    } else {
        // Without memory for a back buffer the frame is drawn straight on the window: it may
        // flicker, but it is complete.
        gdiSurface out(screen);
        paint(a, out);
    }
    if (memory) DeleteDC(memory);
    EndPaint(hwnd, &ps);
}

}  // namespace kalvora
