// The focus ring drawn for real: its bands cover a rounded face from its very edge inwards and
// nothing outside it, and in every theme, relief and high-contrast scheme the ring painted on a
// frame reaches 3:1 against the face it lies on and against what lies around the key, with
// every band at least 2 device-independent pixels wide.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/settings.h"
#include "core/themes.h"
#include "paint/areas.h"
#include "paint/paint.h"
#include "tests/win/canvas.h"
#include "ui/app.h"
#include "ui/contrast.h"
#include "win/gdiplus.h"
#include "win/platform_win.h"
#include "win/surface_gdi.h"

namespace kalvora {
namespace {

const colorref white = rgbHex(0xFFFFFF), red = rgbHex(0xFF0000), blue = rgbHex(0x0000FF);

// The band fillRing paints lies exactly on the edge of the face fillRound paints: no pixel of
// the face is left between the band and the outside, no pixel of the band falls outside the
// face, and along the middle of each side it is exactly width pixels deep.
TEST(FillRing, CoversTheFaceFromItsEdgeInwards) {
    struct Case {
        int L, T, R, B, corner, width;
    };
    const Case cases[] = {{10, 10, 79, 66, 12, 2},  {10, 10, 36, 36, 10, 2},
                          {10, 10, 114, 94, 18, 3}, {10, 10, 79, 66, 0, 2},
                          {10, 10, 62, 62, 15, 4},  {10, 10, 46, 40, 4, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.R - k.L) + "x" + std::to_string(k.B - k.T) + " corner " +
                     std::to_string(k.corner) + " width " + std::to_string(k.width));
        canvas plain(140, 120), ringed(140, 120);
        gdiSurface p(plain.dc), r(ringed.dc);
        for (gdiSurface* s : {&p, &r}) {
            s->fillRect(0, 0, 140, 120, white);
            s->fillRound(k.L, k.T, k.R, k.B, k.corner, red, red);
        }
        r.fillRing(k.L, k.T, k.R, k.B, k.corner, k.width, blue);
        int leftInside = 0, spilled = 0;
        for (int y = 1; y < 119; ++y)
            for (int x = 1; x < 139; ++x) {
                const colorref was = plain.at(x, y), now = ringed.at(x, y);
                if (was == white && now != white) ++spilled;
                // A face pixel next to the outside must be under the band.
                if (now == red) {
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        if (ringed.at(x + dx, y + dy) == white) ++leftInside;
                }
            }
        EXPECT_EQ(spilled, 0);
        EXPECT_EQ(leftInside, 0);
        const int midX = (k.L + k.R) / 2, midY = (k.T + k.B) / 2;
        for (int d = 0; d < k.width; ++d) {
            EXPECT_EQ(ringed.at(k.L + d, midY), blue) << d;
            EXPECT_EQ(ringed.at(k.R - 1 - d, midY), blue) << d;
            EXPECT_EQ(ringed.at(midX, k.T + d), blue) << d;
            EXPECT_EQ(ringed.at(midX, k.B - 1 - d), blue) << d;
        }
        EXPECT_EQ(ringed.at(k.L + k.width, midY), red);
        EXPECT_EQ(ringed.at(k.R - 1 - k.width, midY), red);
        EXPECT_EQ(ringed.at(midX, k.T + k.width), red);
        EXPECT_EQ(ringed.at(midX, k.B - 1 - k.width), red);
    }
}

// The test's own WCAG contrast, written out from the definition.
double luminance(colorref c) {
    auto lin = [](unsigned v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(redOf(c)) + 0.7152 * lin(greenOf(c)) + 0.0722 * lin(blueOf(c));
}
double contrast(colorref a, colorref b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The lowest contrasts met over a whole sweep, for the report.
struct lowest {
    double face = 99, around = 99, outerAround = 99;
    std::string faceAt, aroundAt, outerAroundAt;
};

class focusRing : public ::testing::Test {
  protected:
    focusRing() { startGdiplus(); }

    // Paints key k's area with and without the ring and reads the ring along the four sides:
    // at a quarter of each side from its top or left end (clear of the corners, the label, the
    // gear and the corner mark), from the pixel outside the face through both bands to the
    // face inside them.
    void measure(app& a, int k, const std::string& what, lowest& low) {
        SCOPED_TRACE(what);
        const int W = a.clientWidth(), H = a.clientHeight();
        const std::vector<rect> area = {keyArea(viewOf(a), k)};
        if (!plainCanvas || plainCanvas->w != W || plainH != H) {
            plainCanvas = std::make_unique<canvas>(W, H);
            ringedCanvas = std::make_unique<canvas>(W, H);
            plainH = H;
        }
        const canvas &plain = *plainCanvas, &ringed = *ringedCanvas;
        gdiSurface p(plain.dc), r(ringed.dc);
        a.pointer.focus = k;
        a.pointer.windowFocused = true;
        a.pointer.focusCues = false;
        paint(viewOf(a), cache, p, W, H, area);
        a.pointer.focusCues = true;
        paint(viewOf(a), cache, r, W, H, area);
        GdiFlush();

        // Where the face lies as drawn: a key sinks while down in the normal and raised reliefs.
        rect f = a.btnList[static_cast<std::size_t>(k)].rc;
        const bool down = a.pointer.flash == k;
        const bool header = a.btnList[static_cast<std::size_t>(k)].Kind == keyKind::header;
        if (down && !header && !a.looks.contrast.on && a.looks.depth != keyRelief::flat) {
            const int sink = a.looks.depth == keyRelief::raised ? a.s(4) : a.s(2);
            f.T += sink;
            f.B += sink;
        }
        const int band = static_cast<int>(std::ceil(2 * a.dpi / 96 - 1e-9));
        EXPECT_GE(band, 2 * a.dpi / 96);
        const int qx = f.L + (f.R - f.L) / 4, qy = f.T + (f.B - f.T) / 4;
        struct side {
            const char* name;
            int x, y, dx, dy;  // the outermost face pixel and the step inwards
        };
        const side sides[] = {{"left", f.L, qy, 1, 0},
                              {"right", f.R - 1, qy, -1, 0},
                              {"top", qx, f.T, 0, 1},
                              {"bottom", qx, f.B - 1, 0, -1}};
        for (const side& sd : sides) {
            SCOPED_TRACE(sd.name);
            auto at = [&](const canvas& c, int d) {
                return c.at(sd.x + d * sd.dx, sd.y + d * sd.dy);
            };
            const colorref outside = at(plain, -1), inside = at(plain, 2 * band);
            EXPECT_EQ(at(ringed, -1), outside);       // nothing beyond the face
            EXPECT_EQ(at(ringed, 2 * band), inside);  // nothing beyond the two bands
            const colorref outer = at(ringed, 0), inner = at(ringed, band);
            for (int d = 0; d < band; ++d) {
                EXPECT_EQ(at(ringed, d), outer) << d;
                EXPECT_EQ(at(ringed, band + d), inner) << d;
            }
            const double onFace = contrast(inner, inside);
            const double around = std::max(contrast(outer, outside), contrast(inner, outside));
            EXPECT_GE(onFace, 3.0) << hexText(inner) << " on " << hexText(inside);
            EXPECT_GE(around, 3.0)
                << hexText(outer) << "/" << hexText(inner) << " by " << hexText(outside);
            if (!a.looks.contrast.on) {
                EXPECT_GE(contrast(outer, inner), 9.0);  // two tones
            }
            const std::string here = what + " " + sd.name;
            if (onFace < low.face) low.face = onFace, low.faceAt = here;
            if (around < low.around) low.around = around, low.aroundAt = here;
            const double adjacent = contrast(outer, outside);
            if (adjacent < low.outerAround) low.outerAround = adjacent, low.outerAroundAt = here;
        }
    }

    // The fonts and pictures of one app's frames, freed before the next app.
    void release() {
        canvas scratch(1, 1);
        gdiSurface owner(scratch.dc);
        releaseCache(cache, owner);
    }

    winPlatform sys;
    paintCache cache;
    std::unique_ptr<canvas> plainCanvas, ringedCanvas;  // reused while the size stays
    int plainH = 0;
};

void report(const char* sweep, const lowest& low) {
    std::printf(
        "%s: ring on the face at least %.2f:1 (%s); ring by its surroundings at least "
        "%.2f:1 (%s); outer band alone by them at least %.2f:1 (%s)\n",
        sweep, low.face, low.faceAt.c_str(), low.around, low.aroundAt.c_str(), low.outerAround,
        low.outerAroundAt.c_str());
}

// A key of each kind, the gear and the tall "+".
const char* const sample[] = {"help", "settings", "cur1", "m+", "sign", "7", "c", "+", "="};

TEST_F(focusRing, ReachesThreeToOneInEveryThemeAndRelief) {
    // Every theme and relief at 96 dpi, a few themes of each background at 144 (bands of 3).
    struct sweep {
        double dpi;
        std::vector<std::string> themeNames;  // empty: all of them
    };
    const sweep sweeps[] = {{96, {}}, {144, {"Koyu gri", "Deniz mavisi", "Zebra", "Kış"}}};
    lowest low;
    for (const sweep& sw : sweeps) {
        for (std::size_t t = 0; t < themes().size(); ++t) {
            const std::string& name = themes()[t].Name;
            if (!sw.themeNames.empty() &&
                std::find(sw.themeNames.begin(), sw.themeNames.end(), name) == sw.themeNames.end())
                continue;
            app a(sys);
            a.initState(Settings{});
            a.initKeys(sw.dpi);
            a.looks.theme = static_cast<int>(t);
            a.looks.btnStyle = keyStyle::rounded;
            for (keyRelief relief : {keyRelief::flat, keyRelief::raised, keyRelief::normal}) {
                a.looks.depth = relief;
                const std::string where = name + " " + depthNames[code(relief)] + " " +
                                          std::to_string(static_cast<int>(sw.dpi));
                // A key of each kind, up and while it flashes down; every key once.
                for (const char* id : sample) {
                    const int k = index(a.btnList, id);
                    measure(a, k, where + " " + id, low);
                    a.pointer.flash = k;
                    measure(a, k, where + " " + id + " down", low);
                    a.pointer.flash = -1;
                }
                if (sw.dpi == 96 && relief == keyRelief::normal)
                    for (int k = 0; k < static_cast<int>(a.btnList.size()); ++k)
                        measure(a, k, where + " " + a.btnList[static_cast<std::size_t>(k)].ID, low);
            }
            release();
        }
    }
    report("themes", low);
}

TEST_F(focusRing, TakesTheSystemsColoursInHighContrast) {
    // Windows' "High Contrast Black" and "High Contrast White", and two schemes as Windows 11's
    // "Aquatic" and "Desert" have them (window, window text, button face, button text,
    // highlight, highlight text, grey text).
    const systemColors schemes[] = {
        {rgbHex(0x000000), rgbHex(0xFFFFFF), rgbHex(0x000000), rgbHex(0xFFFFFF), rgbHex(0x1AEBFF),
         rgbHex(0x000000), rgbHex(0x3FF23F)},
        {rgbHex(0xFFFFFF), rgbHex(0x000000), rgbHex(0xFFFFFF), rgbHex(0x000000), rgbHex(0x37006E),
         rgbHex(0xFFFFFF), rgbHex(0x600000)},
        {rgbHex(0x202020), rgbHex(0xFFFFFF), rgbHex(0x202020), rgbHex(0xFFFFFF), rgbHex(0x8EE3F0),
         rgbHex(0x263B50), rgbHex(0xA6A6A6)},
        {rgbHex(0xFFFAEF), rgbHex(0x3D3D3D), rgbHex(0xFFFAEF), rgbHex(0x202020), rgbHex(0x903909),
         rgbHex(0xFFF5E3), rgbHex(0x676767)},
    };
    lowest low;
    int n = 0;
    for (const systemColors& c : schemes) {
        app a(sys);
        a.initState(Settings{});
        a.initKeys(120);
        a.looks.theme = themeIndex("Zebra");
        a.looks.depth = keyRelief::raised;
        a.looks.contrast = {true, c};
        a.looks.contrastLook = contrastTheme(c);
        const std::string scheme = "scheme " + std::to_string(++n);
        for (const char* id : sample) {
            const int k = index(a.btnList, id);
            measure(a, k, scheme + " " + id, low);
            // Under the pointer the face takes the highlight colours, the ring with it.
            a.pointer.hover = k;
            measure(a, k, scheme + " " + id + " hovered", low);
            a.pointer.hover = -1;
        }
        // The scheme's own pairs: window text outside, the label colour inside.
        const int seven = index(a.btnList, "7");
        a.pointer.focus = seven;
        canvas frame(a.clientWidth(), a.clientHeight());
        gdiSurface out(frame.dc);
        paint(viewOf(a), cache, out, a.clientWidth(), a.clientHeight());
        const rect& r = a.btnList[static_cast<std::size_t>(seven)].rc;
        EXPECT_EQ(frame.at(r.L, r.T + 20), c.windowText) << scheme;
        EXPECT_EQ(frame.at(r.L + 3, r.T + 20), c.buttonText) << scheme;
        release();
    }
    report("high contrast", low);
}

}  // namespace
}  // namespace kalvora
