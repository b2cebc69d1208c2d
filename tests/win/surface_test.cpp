#include <windows.h>

#include <gtest/gtest.h>

#include "surface_gdi.h"

namespace kalvora {
namespace {

// A 32-bit top-down DIB in a memory DC, so pixels can be read back without a display.
struct canvas {
    canvas(int w, int h) : w(w) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap =
            CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The pixel as 0xRRGGBB.
    std::uint32_t at(int x, int y) const {
        GdiFlush();
        return bits[y * w + x] & 0xFFFFFF;
    }
    int w;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* bits = nullptr;
};

TEST(GdiSurface, FillsTheHalfOpenRectangleInTheColourGiven) {
    canvas c(10, 10);
    ASSERT_NE(c.bits, nullptr);
    gdiSurface out(c.dc);
    out.fillRect(0, 0, 10, 10, 0x00FFFFFF);
    // COLORREF layout: red in the low byte.
    out.fillRect(2, 3, 6, 7, 0x00443322);
    EXPECT_EQ(c.at(2, 3), 0x223344u);
    EXPECT_EQ(c.at(5, 6), 0x223344u);
    EXPECT_EQ(c.at(6, 6), 0xFFFFFFu);  // right edge is exclusive
    EXPECT_EQ(c.at(5, 7), 0xFFFFFFu);  // so is the bottom edge
    EXPECT_EQ(c.at(1, 3), 0xFFFFFFu);
    EXPECT_EQ(c.at(2, 2), 0xFFFFFFu);
    // An empty or inverted rectangle paints nothing.
    out.fillRect(8, 8, 8, 9, 0x000000FF);
    out.fillRect(9, 9, 7, 7, 0x000000FF);
    EXPECT_EQ(c.at(8, 8), 0xFFFFFFu);
    EXPECT_EQ(c.at(7, 7), 0xFFFFFFu);
}

TEST(GdiSurface, LeavesNoGdiObjectBehind) {
    canvas c(4, 4);
    gdiSurface out(c.dc);
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 200; ++i)
        out.fillRect(0, 0, 4, 4, static_cast<std::uint32_t>(i));
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

}  // namespace
}  // namespace kalvora
