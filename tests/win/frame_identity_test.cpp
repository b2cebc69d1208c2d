// Whole frames drawn for real into memory bitmaps, the way the program paints them (figures
// grouped into one call per colour where they do not meet, the radial gradient and the pictures
// copied from the background bitmap) and the way every figure with a call of its own and the
// gradient on every frame would: a flat, the radial, the pattern and every scene theme, at 96 and
// 144 dpi, with GDI+ and with the plain GDI fallback, must come out the same, pixel for pixel;
// so must the frame painted before the window shows, with its picture made on another thread, and
// a frame painted ahead and mended where the record changed after it.
// Wine's GDI+ does not anti-alias, so equality is exact here; see docs/decisions.md for Windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/keys.h"
#include "core/settings.h"
#include "core/themes.h"
#include "paint/paint.h"
#include "paint/painter.h"
#include "paint/patterns.h"
#include "paint/picture_ahead.h"
#include "tests/win/canvas.h"
#include "ui/app.h"
#include "win/gdiplus.h"
#include "win/platform_win.h"
#include "win/ready_frame.h"
#include "win/surface_gdi.h"

namespace kalvora {
namespace {

// What differs between two frames of one size.
struct difference {
    int pixels = 0;
    int largest = 0;  // the largest difference of one channel
    int x = -1, y = -1;
};

difference compare(const canvas& a, const canvas& b, int w, int h) {
    GdiFlush();
    difference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = a.bits[y * w + x] & 0xFFFFFF, q = b.bits[y * w + x] & 0xFFFFFF;
            if (p == q) continue;
            if (d.pixels++ == 0) d.x = x, d.y = y;
            for (int shift : {0, 8, 16})
                d.largest = std::max(d.largest, std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                                         static_cast<int>((q >> shift) & 0xFF)));
        }
    return d;
}

class frameIdentity : public ::testing::Test {
  protected:
    frameIdentity() {
        startGdiplus();
        ready = gdiplusReady;
    }
    ~frameIdentity() override {
        gdiplusReady = ready;
        groupFigures = true;
        cacheRadial = true;
    }

    // A frame with something in every element: a negative decimal in seven segments, memory and
    // grand total, a tape, a status and a rate line, a hovered key, a pressed one and a tooltip.
    void prepare(app& a, const std::string& themeName, double dpi) {
        a.initState(Settings{});
        a.initKeys(dpi);
        a.looks.theme = themeIndex(themeName);
        ASSERT_GE(a.looks.theme, 0) << themeName;
        for (const char* k : {"1", "2", "3", "4", "+", "5", "6", "=", "m+", "-", "9", "9", "9", "9",
                              "=", "sign", ".", "5"})
            a.calc->Press(k);
        a.calc->Info = "Bilgi satırı";
        a.refresher.setRateMsg("USD 34,1234 · EUR 37,5000 · ALTIN 3.456,78");
        a.pointer.hover = index(a.btnList, "7");
        a.pointer.flash = index(a.btnList, "+");
        a.pointer.tip = index(a.btnList, "mu");
    }

    // Paints the frame the program's way (twice: the second frame copies the cached bitmap) and
    // the figure-by-figure way, and compares both of the program's frames with the reference.
    void check(const std::string& themeName, double dpi, bool withGdiplus) {
        SCOPED_TRACE(themeName + " at " + std::to_string(static_cast<int>(dpi)) +
                     (withGdiplus ? " dpi with GDI+" : " dpi with GDI"));
        gdiplusReady = ready && withGdiplus;
        app reference(sys), program(sys);
        paintCache referenceCache, programCache;
        prepare(reference, themeName, dpi);
        prepare(program, themeName, dpi);
        const int W = program.clientWidth(), H = program.clientHeight();
        canvas expected(W, H), first(W, H), second(W, H);
        {
            groupFigures = false;
            cacheRadial = false;
            gdiSurface out(expected.dc);
            paint(viewOf(reference), referenceCache, out, W, H);
            groupFigures = true;
            cacheRadial = true;
        }
        for (canvas* c : {&first, &second}) {
            gdiSurface out(c->dc);
            paint(viewOf(program), programCache, out, W, H);
        }
        for (const canvas* c : {&first, &second}) {
            const difference d = compare(expected, *c, W, H);
            EXPECT_EQ(d.pixels, 0)
                << "first at (" << d.x << ", " << d.y << "), largest " << d.largest
                << (c == &first ? ", first frame" : ", second frame");
        }
        gdiSurface owner(expected.dc);
        for (paintCache* cache : {&referenceCache, &programCache})
            releaseCache(*cache, owner);
        checkMadeAhead(expected, themeName, dpi);
        checkCopiedAndMended(themeName, dpi);
    }

    // A theme switch's way: the whole frame painted ahead (while the window is resized), then
    // the record changes (the switch's status line, a key let go) before the paint message,
    // which copies the frame and paints what changed over it: the same as painting it whole.
    void checkCopiedAndMended(const std::string& themeName, double dpi) {
        app whole(sys), ahead(sys);
        prepare(whole, themeName, dpi);
        prepare(ahead, themeName, dpi);
        const int W = ahead.clientWidth(), H = ahead.clientHeight();
        paintCache wholeCache, aheadCache;
        readyFrame frame;
        paintReady(viewOf(ahead), aheadCache, frame);
        ASSERT_NE(frame.bitmap, nullptr);
        for (app* a : {&whole, &ahead}) {
            a->calc->Info = "Tema: " + themeName;
            a->pointer.flash = -1;
        }
        canvas expected(W, H), shown(W, H);
        {
            gdiSurface out(expected.dc);
            paint(viewOf(whole), wholeCache, out, W, H);
        }
        ASSERT_TRUE(copyReady(shown.dc, viewOf(ahead), aheadCache, frame, W, H));
        EXPECT_EQ(frame.bitmap, nullptr);  // used once
        const difference d = compare(expected, shown, W, H);
        EXPECT_EQ(d.pixels, 0) << "copied and mended: first at (" << d.x << ", " << d.y
                               << "), largest " << d.largest;
        gdiSurface owner(shown.dc);
        releaseCache(wholeCache, owner);
        releaseCache(aheadCache, owner);
    }

    // The start-up's way: the background picture made on a thread of its own, the whole frame
    // painted into a bitmap of the screen's kind before the window shows, then copied whole.
    void checkMadeAhead(const canvas& expected, const std::string& themeName, double dpi) {
        app early(sys);
        prepare(early, themeName, dpi);
        const int W = early.clientWidth(), H = early.clientHeight();
        paintCache cache;
        readyFrame frame;
        {
            pictureAhead ahead(paintOffThread, [](handle picture) {
                DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
            });
            cache.ahead = &ahead;
            const backgroundPicture picture =
                pictureOf(early.looks.look(), early.looks.theme, W, H, dpi);
            ahead.prepare(picture.key, W, H, picture.draw);
            paintReady(viewOf(early), cache, frame);
            cache.ahead = nullptr;
        }
        ASSERT_NE(frame.bitmap, nullptr);
        canvas shown(W, H);
        HDC memory = CreateCompatibleDC(shown.dc);
        HGDIOBJ old = SelectObject(memory, frame.bitmap);
        BitBlt(shown.dc, 0, 0, W, H, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(frame.bitmap);
        const difference d = compare(expected, shown, W, H);
        EXPECT_EQ(d.pixels, 0) << "made ahead: first at (" << d.x << ", " << d.y << "), largest "
                               << d.largest;
        gdiSurface owner(shown.dc);
        releaseCache(cache, owner);
    }

    winPlatform sys;
    bool ready = false;
};

TEST_F(frameIdentity, EveryKindOfThemeAt96And144DpiWithAndWithoutGdiplus) {
    for (const char* themeName : {"Koyu gri", "Açık mavi", "Deniz mavisi", "Askerî kamuflaj",
                                  "Zebra", "Kış", "Bahar", "Yaz", "Sonbahar", "Gece"})
        for (double dpi : {96.0, 144.0})
            for (bool withGdiplus : {true, false})
                check(themeName, dpi, withGdiplus);
}

}  // namespace
}  // namespace kalvora
