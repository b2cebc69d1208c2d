// The painted substitute icon as the system makes it: its size, and the colours of body,
// display, keys and mask read back from the icon's own bitmaps.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/win/canvas.h"
#include "win/icon_win.h"

namespace kalvora {
namespace {

// The bitmap's pixels as 0xRRGGBB, top row first.
std::vector<std::uint32_t> pixels(HBITMAP bitmap, int z) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(z * z));
    BITMAPINFO bi = topDownDib(z, z);
    HDC dc = CreateCompatibleDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, z, out.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    EXPECT_EQ(rows, z);
    for (std::uint32_t& p : out)
        p &= 0xFFFFFF;
    return out;
}

TEST(MakeIcon, PaintsTheCalculatorAndItsMask) {
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    HICON icon = makeIcon(32);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmHeight, 32);

    const auto color = pixels(info.hbmColor, 32);
    auto at = [&](const std::vector<std::uint32_t>& p, int x, int y) { return p[y * 32 + x]; };
    EXPECT_EQ(at(color, 6, 14), 0x4B4844u);   // the body beside the keys
    EXPECT_EQ(at(color, 16, 8), 0xC9D0C3u);   // the display strip
    EXPECT_EQ(at(color, 9, 17), 0xA49C91u);   // the top-left key
    EXPECT_EQ(at(color, 9, 29), 0xE8701Cu);   // the lower-left key
    EXPECT_EQ(at(color, 13, 17), 0x4B4844u);  // the gap between keys
    EXPECT_EQ(at(color, 1, 16), 0x000000u);   // outside the body

    const auto mask = pixels(info.hbmMask, 32);
    EXPECT_EQ(at(mask, 1, 16), 0xFFFFFFu);  // transparent outside the body
    EXPECT_EQ(at(mask, 16, 16), 0x000000u);
    EXPECT_EQ(at(mask, 30, 16), 0xFFFFFFu);

    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    // Nothing of the drawing is left behind.
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

}  // namespace
}  // namespace kalvora
