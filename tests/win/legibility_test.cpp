// What a user reads, measured and drawn with the system's own text functions (under Wine with the
// fonts it substitutes): the rate line whole for the largest realistic rates in both date forms,
// online and offline; every tooltip inside the client area with each line inside its box; and on
// every key the ink of the label and of the corner mark apart and inside the face, read back
// from the pixels, at 96 to 192 dpi.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "core/rates.h"
#include "core/settings.h"
#include "core/themes.h"
#include "paint/paint.h"
#include "paint/tooltip.h"
#include "tests/paint/largest_rates.h"
#include "tests/win/canvas.h"
#include "tests/win/passing_surface.h"
#include "ui/app.h"
#include "ui/frame_layout.h"
#include "win/gdiplus.h"
#include "win/platform_win.h"
#include "win/surface_gdi.h"

namespace kalvora {
namespace {

class legibility : public ::testing::Test {
  protected:
    legibility() { startGdiplus(); }

    std::unique_ptr<app> fresh(double dpi) {
        auto a = std::make_unique<app>(sys);
        a->initState(Settings{});
        a->initKeys(dpi);
        return a;
    }

    winPlatform sys;
};

TEST_F(legibility, TheRateLineIsWholeForTheLargestRatesAtEveryDpi) {
    const std::vector<std::string> lines = largestRateLines();
    ASSERT_NE(std::find(lines.begin(), lines.end(), longestRateLine), lines.end());
    for (double dpi : {96.0, 120.0, 144.0, 168.0, 192.0}) {
        for (const char* themeName : {"Koyu gri", "Zebra"}) {
            auto a = fresh(dpi);
            a->looks.theme = themeIndex(themeName);
            const int W = a->clientWidth(), H = a->clientHeight();
            canvas c(W, H);
            gdiSurface gdi(c.dc);
            paintCache cache;
            for (const std::string& line : lines) {
                a->refresher.setRateMsg(line);
                passingSurface out(gdi);
                paint(viewOf(*a), cache, out, W, H);
                auto drawn = std::find_if(out.texts.begin(), out.texts.end(),
                                          [&](const auto& t) { return t.text == line; });
                ASSERT_NE(drawn, out.texts.end()) << line;
                const rect box = rateBox(dpi);
                EXPECT_EQ(drawn->box.L, box.L);
                EXPECT_EQ(drawn->box.R, box.R);
                EXPECT_LE(gdi.textWidth(line, drawn->font), box.R - box.L)
                    << themeName << " at " << dpi << " dpi: " << line;
            }
            releaseCache(cache, gdi);
        }
    }
}

TEST_F(legibility, EveryTooltipLiesInsideTheWindowWithItsLinesInsideItsBox) {
    for (double dpi : {96.0, 120.0, 144.0, 168.0, 192.0}) {
        auto a = fresh(dpi);
        const int W = a->clientWidth(), H = a->clientHeight();
        canvas c(W, H);
        gdiSurface gdi(c.dc);
        paintCache cache;
        for (const tipEntry& e : tipTexts()) {
            const tipLayout t = layTip(viewOf(*a), cache, gdi, index(a->btnList, e.ID), W, H);
            const std::string what = std::string(e.ID) + " at " + std::to_string(dpi) + " dpi";
            ASSERT_FALSE(t.lines.empty()) << what;
            EXPECT_GE(t.box.L, a->s(4)) << what;
            EXPECT_GE(t.box.T, a->s(4)) << what;
            EXPECT_LE(t.box.R, W - a->s(4)) << what;
            EXPECT_LE(t.box.B, H - a->s(4)) << what;
            for (const std::string& line : t.lines)
                EXPECT_LE(gdi.textWidth(line, tipFont(cache, gdi)) + a->s(16), t.box.R - t.box.L)
                    << what << ": " << line;
        }
        releaseCache(cache, gdi);
    }
}

// The pixels of the area that differ from the colour it was cleared to.
struct ink {
    std::vector<POINT> pixels;
    rect bounds{1 << 30, 1 << 30, -1, -1};
};

ink inkIn(const canvas& c, const rect& area, colorref ground) {
    ink out;
    for (int y = area.T; y < area.B; ++y)
        for (int x = area.L; x < area.R; ++x)
            if (c.at(x, y) != ground) {
                out.pixels.push_back({x, y});
                out.bounds = {std::min(out.bounds.L, x), std::min(out.bounds.T, y),
                              std::max(out.bounds.R, x + 1), std::max(out.bounds.B, y + 1)};
            }
    return out;
}

TEST_F(legibility, LabelAndMarkInkStayApartInsideTheFaceOnEveryKey) {
    const colorref ground = rgb(0xFF, 0x00, 0xFF);  // a colour no theme paints
    std::vector<std::string> lifted;
    for (double dpi : {96.0, 120.0, 144.0, 192.0}) {
        auto a = fresh(dpi);
        a->looks.depth = keyRelief::flat;  // the face alone, no shadow beside it
        const int W = a->clientWidth(), H = a->clientHeight();
        canvas c(W, H);
        gdiSurface gdi(c.dc);
        gdi.setTransparentText();  // as every frame does, so that only the glyphs are ink
        paintCache cache;
        for (int i = 0; i < static_cast<int>(a->btnList.size()); ++i) {
            const button& b = a->btnList[static_cast<std::size_t>(i)];
            if (b.Label.empty() || b.Hint.empty() || b.Kind == keyKind::header) continue;
            const std::string what = b.ID + " at " + std::to_string(dpi) + " dpi";
            const rect area = {std::max(0, b.rc.L - a->s(12)), std::max(0, b.rc.T - a->s(12)),
                               std::min(W, b.rc.R + a->s(12)), std::min(H, b.rc.B + a->s(12))};
            auto draw = [&](const std::function<void(passingSurface&)>& limit) {
                const RECT r{area.L, area.T, area.R, area.B};
                HBRUSH brush = CreateSolidBrush(ground);
                FillRect(c.dc, &r, brush);
                DeleteObject(brush);
                passingSurface out(gdi);
                limit(out);
                drawButton(viewOf(*a), cache, out, i);
                return inkIn(c, area, ground);
            };
            const ink face = draw([](passingSurface& s) { s.shapesOnly = true; });
            const ink label = draw([&](passingSurface& s) {
                s.onlyText = [&](std::string_view t) { return t == b.Label; };
            });
            const ink mark = draw([&](passingSurface& s) {
                s.onlyText = [&](std::string_view t) { return t == b.Hint; };
            });
            ASSERT_FALSE(label.pixels.empty()) << what;
            ASSERT_FALSE(mark.pixels.empty()) << what;
            // Both inside the face as painted, rounded corners included.
            std::vector<bool> onFace(static_cast<std::size_t>(W) * H);
            for (const POINT& p : face.pixels)
                onFace[static_cast<std::size_t>(p.y) * W + p.x] = true;
            for (const ink* text : {&label, &mark})
                for (const POINT& p : text->pixels)
                    ASSERT_TRUE(onFace[static_cast<std::size_t>(p.y) * W + p.x])
                        << what << ": " << (text == &label ? "label" : "mark") << " ink at " << p.x
                        << ", " << p.y << " outside the face";
            // At least a pixel of room between the two.
            const auto apart = [](const rect& l, const rect& m) {
                return m.L > l.R || l.L > m.R || m.T > l.B || l.T > m.B;
            };
            const rect& l = label.bounds;
            const rect& m = mark.bounds;
            EXPECT_TRUE(apart(l, m))
                << what << ": label ink " << l.L << "," << l.T << "-" << l.R << "," << l.B
                << ", mark ink " << m.L << "," << m.T << "-" << m.R << "," << m.B;
            // A label that would stay well clear of the mark (by s(2)) centred in the whole face
            // is centred there: only where the two met or nearly met is it drawn otherwise.
            passingSurface boxes(gdi);
            boxes.shapesOnly = true;
            drawButton(viewOf(*a), cache, boxes, i);
            const passingSurface::textCall& drawn = boxes.texts.at(0);
            ASSERT_EQ(drawn.text, b.Label);
            const ink centred = draw([&](passingSurface& s) {
                s.onlyText = [](std::string_view) { return false; };
                gdi.drawText(b.Label, b.rc.L, b.rc.T, b.rc.R, b.rc.B, drawn.font, rgb(0, 0, 0),
                             drawn.flags);
            });
            const bool moved = drawn.box.B != b.rc.B;
            const rect around{centred.bounds.L - a->s(2), centred.bounds.T - a->s(2),
                              centred.bounds.R + a->s(2), centred.bounds.B + a->s(2)};
            EXPECT_TRUE(!moved || !apart(around, m)) << what << " moved, clear of its mark";
            if (moved) lifted.push_back(b.ID + "@" + std::to_string(static_cast<int>(dpi)));
        }
        releaseCache(cache, gdi);
    }
    // Which labels moved, with the fonts of this system.
    std::string moved;
    for (const std::string& k : lifted)
        moved += " " + k;
    std::printf("labels moved up:%s\n", moved.c_str());
}

}  // namespace
}  // namespace kalvora
