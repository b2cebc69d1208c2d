/*
 * Draws through GDI and GDI+ on one device context and builds the window's frames on top of that.
 * onPaint collects the update rectangles, tries a frame made ahead through copyReady, and
 * otherwise passes the rectangles to paintUpdate, which has paintAreas draw each group through a
 * memory bitmap. paintReady fills the readyFrame that copyReady later uses up. Objects cross the
 * surface interface as handles, with 0 for none, and a GDI object is selected out of its context
 * before it is deleted.
 */
#include "win/surface_gdi.h"

#include <algorithm>

#include "paint/buffer_groups.h"
#include "paint/paint.h"
#include "paint/painter.h"
#include "win/gdiplus.h"
#include "win/ready_frame.h"
#include "win/text_win.h"

namespace kalvora {

namespace {

HGDIOBJ obj(handle h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
handle hnd(const void* p) {
    return reinterpret_cast<handle>(p);
}
void* gp(handle h) {
    return reinterpret_cast<void*>(h);
}

// A gradient vertex: each channel as 16 bits (the byte shifted left by 8), no alpha.
TRIVERTEX vertex(int x, int y, colorref c) {
    // A channel of 255 becomes 65280, which still fits the unsigned 16 bits of COLOR16.
    return TRIVERTEX{x,
                     y,
                     static_cast<COLOR16>(redOf(c) << 8),
                     static_cast<COLOR16>(greenOf(c) << 8),
                     static_cast<COLOR16>(blueOf(c) << 8),
                     0};
}

}  // namespace

// Integer vertices go to Polygon as its own point record.
static_assert(sizeof(point) == sizeof(POINT), "point must match POINT");

void gdiSurface::setTransparentText() {
    SetBkMode(dc, TRANSPARENT);
}

void gdiSurface::fillRect(int left, int top, int right, int bottom, colorref color) {
    // An empty or inverted rectangle covers nothing (Wine's FillRect would order the corners).
    if (right <= left || bottom <= top) return;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(color));
    if (!brush) return;
    // FillRect leaves out the right and bottom edges, so rectangles that share an edge do not
    // overlap.
    const RECT r{left - ox, top - oy, right - ox, bottom - oy};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// When the brush or pen cannot be made, the shape is still drawn with the one the context already
// holds. The old objects go back first because GDI does not delete an object that is still
// selected.
void gdiSurface::fillRound(int left, int top, int right, int bottom, int corner, colorref fill,
                           colorref border) {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, border);
    HGDIOBJ oldBrush = brush ? SelectObject(dc, brush) : nullptr;
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    RoundRect(dc, left - ox, top - oy, right - ox, bottom - oy, corner, corner);
    if (oldBrush) SelectObject(dc, oldBrush);
    if (oldPen) SelectObject(dc, oldPen);
    if (brush) DeleteObject(brush);
    if (pen) DeleteObject(pen);
}

// Fills the outer rounded region minus a smaller one set in by width. The corner value is a
// diameter, so it shrinks by twice the width: corner 12 and width 2 give an inner corner of 8,
// never below 0.
void gdiSurface::fillRing(int left, int top, int right, int bottom, int corner, int width,
                          colorref color) {
    left -= ox, right -= ox, top -= oy, bottom -= oy;
    // Regions as gradRound clips with them, so the band's outer edge is the face's own.
    const int inner = std::max(0, corner - 2 * width);
    HRGN ring = CreateRoundRectRgn(left, top, right + 1, bottom + 1, corner, corner);
    HRGN hole = CreateRoundRectRgn(left + width, top + width, right - width + 1, bottom - width + 1,
                                   inner, inner);
    HBRUSH brush = CreateSolidBrush(color);
    // The hole is cut only where the face is wider and higher than both sides of the band
    // together. At 10 wide with width 5 nothing would be left inside, so the whole shape is
    // filled.
    if (ring && hole && brush && right - left > 2 * width && bottom - top > 2 * width)
        CombineRgn(ring, ring, hole, RGN_DIFF);
    if (ring && brush) FillRgn(dc, ring, brush);
    if (brush) DeleteObject(brush);
    if (hole) DeleteObject(hole);
    if (ring) DeleteObject(ring);
}

void gdiSurface::gradRound(int left, int top, int right, int bottom, int corner, colorref topColor,
                           colorref bottomColor, colorref border) {
    left -= ox, right -= ox, top -= oy, bottom -= oy;
    // The region's far edges are exclusive where RoundRect's are inclusive, hence the + 1.
    HRGN clip = CreateRoundRectRgn(left, top, right + 1, bottom + 1, corner, corner);
    // SelectClipRgn works with a copy of the region, so the handle here still has to be deleted.
    if (clip) SelectClipRgn(dc, clip);
    // Two opposite corners are enough: the vertical mode blends from the first vertex's colour at
    // the top to the second's at the bottom.
    TRIVERTEX v[2] = {vertex(left, top, topColor), vertex(right, bottom, bottomColor)};
    GRADIENT_RECT r{0, 1};
    GradientFill(dc, v, 2, &r, 1, GRADIENT_FILL_RECT_V);
    if (clip) {
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, border);
    // With the null brush RoundRect draws only the border and leaves the gradient inside it as it
    // is.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = pen ? SelectObject(dc, pen) : nullptr;
    RoundRect(dc, left, top, right, bottom, corner, corner);
    if (oldBrush) SelectObject(dc, oldBrush);
    if (oldPen) SelectObject(dc, oldPen);
    if (pen) DeleteObject(pen);
}

// LineTo stops before its end point: a line from x 0 to 10 colours pixels 0 to 9. A caller that
// needs the last pixel passes an end one further.
void gdiSurface::line(int x1, int y1, int x2, int y2, colorref color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    if (!pen) return;
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1 - ox, y1 - oy, nullptr);
    LineTo(dc, x2 - ox, y2 - oy);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Returns 0 for a face name that u16 refuses. The font belongs to the caller, who frees it through
// deleteObject once it is no longer selected.
handle gdiSurface::createFont(const std::string& face, int height, int weight) {
    const std::optional<std::wstring> name = u16(face);
    if (!name) return 0;
    return hnd(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                           CLEARTYPE_QUALITY, 0, name->c_str()));
}

void gdiSurface::drawText(std::string_view text, int left, int top, int right, int bottom,
                          handle font, colorref color, unsigned flags) {
    const std::optional<std::wstring> wide = u16(text);
    if (!wide) return;
    HGDIOBJ old = font ? SelectObject(dc, obj(font)) : nullptr;
    SetTextColor(dc, color);
    // The text is laid out in the canvas's coordinates and moved by the viewport: centring halves
    // left + right - width rounding toward zero, so a box starting left of or above the part the
    // context holds would otherwise come out a pixel off the whole frame's.
    POINT was{};
    // For a box from 0 to 5, text 2 wide and origin 10, the canvas gives (0 + 5 - 2) / 2 = 1,
    // which is -9 in the context; moving the box first would give (-10 - 5 - 2) / 2 = -8. If the
    // viewport cannot be moved, the box is moved after all, so the text still appears.
    const bool moved = (ox != 0 || oy != 0) && OffsetViewportOrgEx(dc, -ox, -oy, &was);
    RECT r =
        moved ? RECT{left, top, right, bottom} : RECT{left - ox, top - oy, right - ox, bottom - oy};
    // DT_NOPREFIX is added to whatever the caller asks for, so an & in the text shows as itself
    // and does not underline the next letter.
    DrawTextW(dc, wide->c_str(), static_cast<int>(wide->size()), &r, flags | DT_NOPREFIX);
    if (moved) SetViewportOrgEx(dc, was.x, was.y, nullptr);
    if (old) SelectObject(dc, old);
}

// Measures with the font selected the same way as in drawText. Text that u16 refuses counts as 0
// wide, which fits drawText drawing nothing for it.
int gdiSurface::textWidth(std::string_view text, handle font) {
    const std::optional<std::wstring> wide = u16(text);
    if (!wide) return 0;
    HGDIOBJ old = font ? SelectObject(dc, obj(font)) : nullptr;
    SIZE size{};
    GetTextExtentPoint32W(dc, wide->c_str(), static_cast<int>(wide->size()), &size);
    if (old) SelectObject(dc, old);
    return size.cx;
}

// False tells the caller that no GDI+ graphics could be had and nothing was drawn. The graphics
// lives only for this call.
bool gdiSurface::radialGradient(int left, int top, int right, int bottom, colorref centre,
                                colorref edge) {
    const handle g = gdipGraphics();
    if (!g) return false;
    left -= ox, right -= ox, top -= oy, bottom -= oy;
    const gdiplusApi& api = gdip();
    void* path = nullptr;
    if (api.CreatePath(0, &path) == 0) {
        // The ellipse overshoots the rectangle by 22 % on every side, so its corners lie inside.
        const int dx = static_cast<int>(0.22 * (right - left));
        const int dy = static_cast<int>(0.22 * (bottom - top));
        // For a square of side 100 the ellipse is 144 across. A corner lies 50 from the centre on
        // both axes, and 2 * (50 / 72)² is about 0.96, just under 1 and so inside the ellipse.
        api.AddPathEllipseI(path, left - dx, top - dy, (right - left) + 2 * dx,
                            (bottom - top) + 2 * dy);
        void* brush = nullptr;
        if (api.CreatePathGradientFromPath(path, &brush) == 0) {
            api.SetPathGradientCenterColor(brush, argb(centre));
            const std::uint32_t surround = argb(edge);
            // One surround colour serves the whole outline. The count goes by pointer because the
            // call also writes to it.
            INT count = 1;
            api.SetPathGradientSurroundColorsWithCount(brush, &surround, &count);
            api.FillRectangleI(gp(g), brush, left, top, right - left, bottom - top);
            api.DeleteBrush(brush);
        }
        api.DeletePath(path);
    }
    api.DeleteGraphics(gp(g));
    return true;
}

// The caller owns the graphics and releases it with gdipDeleteGraphics. It is bound to dc and
// knows nothing of the origin, so the GDI+ methods here move their points themselves.
handle gdiSurface::gdipGraphics() {
    if (!gdiplusReady) return 0;
    const gdiplusApi& api = gdip();
    void* g = nullptr;
    if (api.CreateFromHDC(dc, &g) != 0 || !g) return 0;
    api.SetSmoothingMode(g, 4);    // anti-aliased
    api.SetPixelOffsetMode(g, 4);  // pixel centres at half coordinates
    return hnd(g);
}

handle gdiSurface::gdipSolidBrush(std::uint32_t argbColor) {
    if (!gdiplusReady) return 0;
    void* brush = nullptr;
    if (gdip().CreateSolidFill(argbColor, &brush) != 0) return 0;
    return hnd(brush);
}

void gdiSurface::gdipFillPolygon(handle graphics, handle brush, const std::vector<pointF>& pts) {
    if (!gdiplusReady || !graphics || !brush || pts.empty()) return;
    const std::vector<pointF> at = moved(pts);
    gdip().FillPolygon(gp(graphics), gp(brush), at.data(), static_cast<INT>(at.size()), 0);
}

// Splits pts into consecutive figures by counts. Counts 3 and 4 over seven points give the types
// 0, 1, 0x81, 0, 1, 1, 0x81. A count that is not positive or runs past the points ends the call
// before anything is drawn.
void gdiSurface::gdipFillFigures(handle graphics, handle brush, const std::vector<pointF>& pts,
                                 const std::vector<int>& counts) {
    if (!gdiplusReady || !graphics || !brush || pts.empty()) return;
    // One path in one call: each figure starts with a start point and ends closed.
    constexpr BYTE start = 0, lineTo = 1, close = 0x80;
    std::vector<BYTE> types(pts.size(), lineTo);
    std::size_t at = 0;
    for (int n : counts) {
        if (n <= 0 || at + static_cast<std::size_t>(n) > pts.size()) return;
        types[at] = start;
        types[at + static_cast<std::size_t>(n) - 1] |= close;
        at += static_cast<std::size_t>(n);
    }
    const gdiplusApi& api = gdip();
    void* path = nullptr;
    constexpr int winding = 1;
    const std::vector<pointF> where = moved(pts);
    // Passes only the points the counts cover; points after the last figure are ignored.
    if (api.CreatePath2(where.data(), types.data(), static_cast<INT>(at), winding, &path) != 0)
        return;
    api.FillPath(gp(graphics), gp(brush), path);
    api.DeletePath(path);
}

void gdiSurface::gdipDeleteBrush(handle brush) {
    if (gdiplusReady && brush) gdip().DeleteBrush(gp(brush));
}

void gdiSurface::gdipDeleteGraphics(handle graphics) {
    if (gdiplusReady && graphics) gdip().DeleteGraphics(gp(graphics));
}

handle gdiSurface::solidBrush(colorref color) {
    return hnd(CreateSolidBrush(color));
}

handle gdiSurface::solidPen(int width, colorref color) {
    return hnd(CreatePen(PS_SOLID, width, color));
}

// A stock object: it belongs to the system and needs no deleteObject.
handle gdiSurface::nullPen() {
    return hnd(GetStockObject(NULL_PEN));
}

// Returns what was selected before. The caller keeps that and selects it again before deleting its
// own object.
handle gdiSurface::select(handle object) {
    return object ? hnd(SelectObject(dc, obj(object))) : 0;
}

void gdiSurface::deleteObject(handle object) {
    if (object) DeleteObject(obj(object));
}

// Uses the pen and brush now selected, so the caller sets them through select first. The points
// are copied only when an origin has to be taken off.
void gdiSurface::fillPoly(const std::vector<point>& pts) {
    if (pts.empty()) return;
    if (ox || oy) {
        std::vector<point> at = pts;
        for (point& p : at)
            p.X -= ox, p.Y -= oy;
        Polygon(dc, reinterpret_cast<const POINT*>(at.data()), static_cast<int>(at.size()));
        return;
    }
    Polygon(dc, reinterpret_cast<const POINT*>(pts.data()), static_cast<int>(pts.size()));
}

// The counts must add up to no more than the points in pts, since PolyPolygon reads the points by
// them. Winding mode keeps overlapping polygons of the same direction filled where alternate mode
// would leave holes.
void gdiSurface::fillPolyPolygon(const std::vector<point>& pts, const std::vector<int>& counts) {
    if (pts.empty() || counts.empty()) return;
    std::vector<point> at = pts;
    for (point& p : at)
        p.X -= ox, p.Y -= oy;
    const int old = SetPolyFillMode(dc, WINDING);
    PolyPolygon(dc, reinterpret_cast<const POINT*>(at.data()), counts.data(),
                static_cast<int>(counts.size()));
    if (old) SetPolyFillMode(dc, old);
}

// Draws with the pen already selected, unlike line, which makes and deletes one for each call.
void gdiSurface::stroke(int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1 - ox, y1 - oy, nullptr);
    LineTo(dc, x2 - ox, y2 - oy);
}

// The bitmap takes its colour format from dc and belongs to the caller, who frees it through
// deleteObject.
handle gdiSurface::compatibleBitmap(int width, int height) {
    return hnd(CreateCompatibleBitmap(dc, width, height));
}

// Runs draw on a surface whose (0, 0) is the bitmap's corner, whatever this surface's origin is.
// Without a bitmap or a memory context draw is not called. The bitmap is selected out again at the
// end, since it can be in only one context at a time and blit has to select it.
void gdiSurface::drawIntoBitmap(handle bitmap, const std::function<void(surface&)>& draw) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = bitmap ? SelectObject(memory, obj(bitmap)) : nullptr;
    if (old) {
        gdiSurface into(memory);
        draw(into);
        SelectObject(memory, old);
    }
    DeleteDC(memory);
}

void gdiSurface::blit(handle bitmap, int left, int top, int width, int height) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = bitmap ? SelectObject(memory, obj(bitmap)) : nullptr;
    if (old) {
        BitBlt(dc, left - ox, top - oy, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
    }
    DeleteDC(memory);
}

// Returns a copy in the context's coordinates, so the caller's points stay in those of the canvas.
std::vector<pointF> gdiSurface::moved(const std::vector<pointF>& pts) const {
    std::vector<pointF> at = pts;
    if (ox || oy)
        for (pointF& p : at)
            p.X -= static_cast<float>(ox), p.Y -= static_cast<float>(oy);
    return at;
}

// The back buffer holds just the bounds, and the surface's origin shifts the drawing into it: with
// bounds starting at (200, 100), canvas pixel (210, 130) lands at (10, 30). width and height stay
// those of the whole client area, so the layout does not depend on which part is drawn.
void paintAreas(HDC target, const RECT& bounds, const std::vector<rect>& areas, const windowView& v,
                paintCache& cache, int width, int height) {
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (w <= 0 || h <= 0 || areas.empty()) return;
    HDC memory = CreateCompatibleDC(target);
    // Made from target, not from memory: a new memory context holds a monochrome bitmap, and a
    // bitmap compatible with it would be monochrome too.
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(target, w, h) : nullptr;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        gdiSurface out(memory, bounds.left, bounds.top);
        paint(v, cache, out, width, height, areas);
        BitBlt(target, bounds.left, bounds.top, w, h, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
    } else {
        // Without memory for a back buffer the frame is drawn straight on the window: it may
        // flicker, but it is complete.
        gdiSurface out(target);
        paint(v, cache, out, width, height, areas);
    }
    // Also reached when the context was made but the bitmap was not.
    if (memory) DeleteDC(memory);
}

void paintUpdate(HDC target, const std::vector<rect>& areas, const windowView& v, paintCache& cache,
                 int width, int height) {
    for (const std::vector<rect>& parts : bufferGroups(areas)) {
        if (parts.empty()) continue;
        // Grows from the first rectangle to enclose the group: (10, 10, 20, 20) and (50, 15, 60,
        // 40) give (10, 10, 60, 40). Starting from zeros would stretch it to the client's corner.
        RECT bounds{parts[0].L, parts[0].T, parts[0].R, parts[0].B};
        for (const rect& r : parts) {
            bounds.left = std::min<LONG>(bounds.left, r.L);
            bounds.top = std::min<LONG>(bounds.top, r.T);
            bounds.right = std::max<LONG>(bounds.right, r.R);
            bounds.bottom = std::max<LONG>(bounds.bottom, r.B);
        }
        paintAreas(target, bounds, parts, v, cache, width, height);
    }
}

// Draws the new frame before it lets go of the old one, so a failure leaves the earlier frame
// usable. The view is stored with the bitmap because copyReady compares it with the window's
// current one.
void paintReady(const windowView& v, paintCache& cache, readyFrame& ready) {
    const int width = v.width, height = v.height;
    const handle frame =
        paintOffThread(width, height, [&](surface& out) { paint(v, cache, out, width, height); });
    if (!frame) return;
    if (ready.bitmap) DeleteObject(ready.bitmap);
    ready.bitmap = static_cast<HBITMAP>(obj(frame));
    ready.width = width;
    ready.height = height;
    ready.view = v;
}

// Returns a bitmap the caller owns. draw runs on the calling thread and has finished when this
// returns, so it may capture locals by reference.
handle paintOffThread(int w, int h, const std::function<void(surface&)>& draw) {
    if (w <= 0 || h <= 0) return 0;
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HDC memory = bitmap ? CreateCompatibleDC(screen) : nullptr;
    ReleaseDC(nullptr, screen);
    // Covers a failed bitmap as well, since no memory context is made without one.
    if (!memory) {
        if (bitmap) DeleteObject(bitmap);
        return 0;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    {
        gdiSurface into(memory);
        draw(into);
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    // This thread's batched calls are done before another thread copies the bitmap.
    GdiFlush();
    return hnd(bitmap);
}

// Copies the ready frame to the window and repaints only what has changed since it was drawn.
// False means the caller has to paint as usual. The frame serves for one call: with a bitmap
// present, it is freed and ready is reset on each way out.
bool copyReady(HDC screen, const windowView& now, paintCache& cache, readyFrame& ready, int w,
               int h) {
    if (!ready.bitmap) return false;
    bool copied = false;
    if (ready.width == w && ready.height == h) {
        std::vector<rect> changed;
        {
            gdiSurface measure(screen);
            changed = changedAreas(ready.view, now, cache, measure);
        }
        // A single change that covers the client area would paint over the entire copy, so the
        // copy is skipped and the usual painting does the work.
        const bool whole = changed.size() == 1 && changed[0].L <= 0 && changed[0].T <= 0 &&
                           changed[0].R >= w && changed[0].B >= h;
        if (!whole) {
            if (HDC memory = CreateCompatibleDC(screen)) {
                HGDIOBJ old = SelectObject(memory, ready.bitmap);
                copied = old && BitBlt(screen, 0, 0, w, h, memory, 0, 0, SRCCOPY);
                if (old) SelectObject(memory, old);
                DeleteDC(memory);
            }
            // The changes go on top of the copy, so the order matters: copying later would bring
            // back the old content.
            if (copied && !changed.empty()) paintUpdate(screen, changed, now, cache, w, h);
        }
    }
    DeleteObject(ready.bitmap);
    ready = readyFrame{};
    return copied;
}

void onPaint(HWND hwnd, const windowView& v, paintCache& cache, readyFrame* ready) {
    // The update region's rectangles, read before BeginPaint validates them: elements that
    // meet none of them are not drawn, even inside the bounding rectangle.
    std::vector<rect> areas;
    // GetUpdateRgn writes into an existing region, hence the empty one made first.
    if (HRGN update = CreateRectRgn(0, 0, 0, 0)) {
        // The error result and NULLREGION are the two lowest values, so this one comparison rules
        // out both.
        if (GetUpdateRgn(hwnd, update, FALSE) > NULLREGION) {
            // The first call asks for the size in bytes, the second fills a buffer of that size;
            // the rectangles then follow the header in Buffer.
            const DWORD size = GetRegionData(update, 0, nullptr);
            std::vector<char> data(size);
            auto* region = reinterpret_cast<RGNDATA*>(data.data());
            if (size && GetRegionData(update, size, region) == size) {
                const RECT* r = reinterpret_cast<const RECT*>(region->Buffer);
                for (DWORD i = 0; i < region->rdh.nCount; ++i)
                    areas.push_back({r[i].left, r[i].top, r[i].right, r[i].bottom});
            }
        }
        DeleteObject(update);
    }
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    if (!screen) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    // After a successful copy the collected areas are not needed, because the picture and its
    // repainted changes already show the current view.
    if (ready && copyReady(screen, v, cache, *ready, client.right, client.bottom)) {
        EndPaint(hwnd, &ps);
        return;
    }
    // When the region could not be read, its bounding rectangle stands in: more may be drawn than
    // needed, but nothing is missed.
    if (areas.empty())
        areas.push_back({ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom});
    paintUpdate(screen, areas, v, cache, client.right, client.bottom);
    EndPaint(hwnd, &ps);
}

}  // namespace kalvora
