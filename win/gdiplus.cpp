#include "win/gdiplus.h"

namespace kalvora {

bool gdiplusReady = false;

namespace {

gdiplusApi api{};
bool started = false;

// GDI+'s start-up input, version 1: no debug callback, its background thread and the external
// codecs not suppressed.
struct startupInput {
    UINT32 GdiplusVersion;
    void* DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};
using startupFn = gpStatus(WINAPI*)(ULONG_PTR* token, const startupInput* input, void* output);

template <typename Fn>
bool bind(HMODULE lib, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
    return out != nullptr;
}

}  // namespace

// The vertices go to GDI+ as its own point record: two 32-bit floats.
static_assert(sizeof(pointF) == 8, "pointF must match GDI+'s PointF");

void startGdiplus() {
    if (started) return;
    started = true;
    // Only the system's copy: a gdiplus.dll lying next to a downloaded Kalvora.exe is not
    // loaded. Where that search is not supported, the program draws without GDI+.
    HMODULE lib = LoadLibraryExW(L"gdiplus.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!lib) return;
    startupFn startup = nullptr;
    const bool bound =
        bind(lib, "GdiplusStartup", startup) && bind(lib, "GdipCreateFromHDC", api.CreateFromHDC) &&
        bind(lib, "GdipDeleteGraphics", api.DeleteGraphics) &&
        bind(lib, "GdipSetSmoothingMode", api.SetSmoothingMode) &&
        bind(lib, "GdipSetPixelOffsetMode", api.SetPixelOffsetMode) &&
        bind(lib, "GdipCreateSolidFill", api.CreateSolidFill) &&
        bind(lib, "GdipDeleteBrush", api.DeleteBrush) &&
        bind(lib, "GdipFillPolygon", api.FillPolygon) &&
        bind(lib, "GdipCreatePath", api.CreatePath) &&
        bind(lib, "GdipCreatePath2", api.CreatePath2) && bind(lib, "GdipFillPath", api.FillPath) &&
        bind(lib, "GdipDeletePath", api.DeletePath) &&
        bind(lib, "GdipAddPathEllipseI", api.AddPathEllipseI) &&
        bind(lib, "GdipCreatePathGradientFromPath", api.CreatePathGradientFromPath) &&
        bind(lib, "GdipSetPathGradientCenterColor", api.SetPathGradientCenterColor) &&
        bind(lib, "GdipSetPathGradientSurroundColorsWithCount",
             api.SetPathGradientSurroundColorsWithCount) &&
        bind(lib, "GdipFillRectangleI", api.FillRectangleI);
    // A library without every procedure painting calls is treated as missing.
    if (!bound) return;
    const startupInput input{1, nullptr, FALSE, FALSE};
    ULONG_PTR token = 0;  // not kept: GDI+ stays up until the process ends
    gdiplusReady = startup(&token, &input, nullptr) == 0;
}

const gdiplusApi& gdip() {
    return api;
}

}  // namespace kalvora
