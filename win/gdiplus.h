// GDI+ for the anti-aliased drawing, bound by name from the system's gdiplus.dll: the flat
// procedures the surface calls and the start-up that decides, once and before any window
// exists, whether painting may use them. Where the library or one of its procedures is missing,
// or it fails to start, painting quietly draws with plain GDI instead. It is never shut down.
#pragma once

#include <windows.h>

#include <cstdint>

#include "paint/surface.h"

namespace kalvora {

// GDI+'s status codes; 0 is success.
using gpStatus = int;

struct gdiplusApi {
    gpStatus(WINAPI* CreateFromHDC)(HDC dc, void** graphics);
    gpStatus(WINAPI* DeleteGraphics)(void* graphics);
    gpStatus(WINAPI* SetSmoothingMode)(void* graphics, int mode);
    gpStatus(WINAPI* SetPixelOffsetMode)(void* graphics, int mode);
    gpStatus(WINAPI* CreateSolidFill)(std::uint32_t argb, void** brush);
    gpStatus(WINAPI* DeleteBrush)(void* brush);
    gpStatus(WINAPI* FillPolygon)(void* graphics, void* brush, const pointF* pts, INT count,
                                  int fillMode);
    gpStatus(WINAPI* CreatePath)(int fillMode, void** path);
    gpStatus(WINAPI* CreatePath2)(const pointF* pts, const BYTE* types, INT count, int fillMode,
                                  void** path);
    gpStatus(WINAPI* FillPath)(void* graphics, void* brush, void* path);
    gpStatus(WINAPI* DeletePath)(void* path);
    gpStatus(WINAPI* AddPathEllipseI)(void* path, INT x, INT y, INT width, INT height);
    gpStatus(WINAPI* CreatePathGradientFromPath)(const void* path, void** brush);
    gpStatus(WINAPI* SetPathGradientCenterColor)(void* brush, std::uint32_t argb);
    gpStatus(WINAPI* SetPathGradientSurroundColorsWithCount)(void* brush, const std::uint32_t* argb,
                                                             INT* count);
    gpStatus(WINAPI* FillRectangleI)(void* graphics, void* brush, INT x, INT y, INT width,
                                     INT height);
};

// True once GDI+ has started; written only by startGdiplus, before the window exists. Tests
// may clear it to paint as on a system without GDI+.
extern bool gdiplusReady;

// Loads gdiplus.dll from the system folder, binds the procedures and starts GDI+ (version 1).
// Called once at start-up; a second call changes nothing.
void startGdiplus();

// The bound procedures; only to be called while gdiplusReady is true.
const gdiplusApi& gdip();

}  // namespace kalvora
