#include "win/icon_win.h"

#include "paint/icon.h"
#include "win/surface_gdi.h"

namespace kalvora {

namespace {

// Draws into the bitmap on a memory context of its own, then lets the bitmap go again.
template <typename Draw>
void drawInto(HDC screen, HBITMAP bitmap, Draw draw) {
    HDC memory = CreateCompatibleDC(screen);
    if (!memory) return;
    HGDIOBJ old = bitmap ? SelectObject(memory, bitmap) : nullptr;
    if (old) {
        gdiSurface out(memory);
        draw(out);
        SelectObject(memory, old);
    }
    DeleteDC(memory);
}

}  // namespace

HICON makeIcon(int z) {
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateCompatibleBitmap(screen, z, z);
    HBITMAP mask = CreateBitmap(z, z, 1, 1, nullptr);
    drawInto(screen, color, [z](surface& dc) { drawIconColor(dc, z); });
    drawInto(screen, mask, [z](surface& dc) { drawIconMask(dc, z); });
    if (screen) ReleaseDC(nullptr, screen);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    // The icon holds copies of both bitmaps.
    if (color) DeleteObject(color);
    if (mask) DeleteObject(mask);
    return icon;
}

}  // namespace kalvora
