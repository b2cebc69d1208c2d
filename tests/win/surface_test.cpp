#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win/canvas.h"
#include "win/surface_gdi.h"

namespace kalvora {
namespace {

TEST(GdiSurface, FillsTheHalfOpenRectangleInTheColourGiven) {
    canvas c(10, 10);
    ASSERT_NE(c.bits, nullptr);
    gdiSurface out(c.dc);
    out.fillRect(0, 0, 10, 10, 0x00FFFFFF);
    // COLORREF layout: red in the low byte.
    out.fillRect(2, 3, 6, 7, 0x00443322);
    EXPECT_EQ(c.hex(2, 3), 0x223344u);
    EXPECT_EQ(c.hex(5, 6), 0x223344u);
    EXPECT_EQ(c.hex(6, 6), 0xFFFFFFu);  // right edge is exclusive
    EXPECT_EQ(c.hex(5, 7), 0xFFFFFFu);  // so is the bottom edge
    EXPECT_EQ(c.hex(1, 3), 0xFFFFFFu);
    EXPECT_EQ(c.hex(2, 2), 0xFFFFFFu);
    // An empty or inverted rectangle paints nothing.
    out.fillRect(8, 8, 8, 9, 0x000000FF);
    out.fillRect(9, 9, 7, 7, 0x000000FF);
    EXPECT_EQ(c.hex(8, 8), 0xFFFFFFu);
    EXPECT_EQ(c.hex(7, 7), 0xFFFFFFu);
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
