// A 32-bit top-down DIB selected into a memory DC, so the Windows tests can draw for real and read
// pixels back without a display; and the description of such a DIB, to read a bitmap's pixels.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/color.h"

namespace kalvora {

// w × h pixels of 32 bits (0x00RRGGBB), the top row first.
inline BITMAPINFO topDownDib(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

struct canvas {
    canvas(int w, int h) : w(w) {
        BITMAPINFO bi = topDownDib(w, h);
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
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;

    // The pixel as 0xRRGGBB.
    std::uint32_t hex(int x, int y) const {
        GdiFlush();
        return bits[y * w + x] & 0xFFFFFF;
    }
    // The pixel as a COLORREF, to compare with the program's colours.
    colorref at(int x, int y) const {
        const std::uint32_t p = hex(x, y);
        return rgb(p >> 16, p >> 8, p);
    }

    int w;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* bits = nullptr;
};

}  // namespace kalvora
