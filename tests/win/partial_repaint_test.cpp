// Repainting only what changed, for real: a screen bitmap receives only the repaints that the
// application asks for, through the same back buffer and region clipping as the paint message,
// while keys are typed, the pointer hovers, presses and leaves, tooltips come and go (the
// average's wrapped into lines among them), the rate line, the display font and the key style
// change, the focus ring comes, moves and goes; after every step the screen must equal a full
// repaint of the same state, pixel for pixel, and the typing and hovering steps must have
// repainted only part of the window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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
#include "win/gdiplus.h"
#include "win/surface_gdi.h"

namespace kalvora {
namespace {

// A platform whose window is a region: repaint requests add to it, nothing else is done.
class regionPlatform : public platform {
  public:
    regionPlatform() : pending(CreateRectRgn(0, 0, 0, 0)) {}
    ~regionPlatform() override { DeleteObject(pending); }
    regionPlatform(const regionPlatform&) = delete;
    regionPlatform& operator=(const regionPlatform&) = delete;

    void add(int l, int t, int r, int b) {
        HRGN part = CreateRectRgn(l, t, r, b);
        CombineRgn(pending, pending, part, RGN_OR);
        DeleteObject(part);
    }
    // With a watch, what its view and the record's tell apart, as on the Windows side.
    void invalidate() override {
        if (!watch) {
            add(0, 0, 1 << 15, 1 << 15);
            return;
        }
        for (const rect& r : watch->changes(viewOf(*viewed)))
            add(r.L, r.T, r.R, r.B);
    }
    void invalidateRect(int l, int t, int r, int b) override { add(l, t, r, b); }
    void setTimer(int, unsigned) override {}
    void killTimer(int) override {}
    void setCapture() override {}
    void releaseCapture() override {}
    void trackLeave() override {}
    bool ctrlDown() override { return false; }
    bool shiftDown() override { return false; }
    void showFocusCues(bool) override {}
    void resizeClient(int, int) override {}
    void moveClient(int, int, int, int) override {}
    windowPlace place() override { return {}; }
    rect workAreaAt(int, int) override { return {}; }
    void postRatesReported(bool, bool) override {}
    std::tm localTime() override { return std::tm{}; }
    void playSound(const std::vector<std::uint8_t>&) override {}
    bool setClipboardText(const std::string&) override { return true; }
    std::optional<std::string> clipboardText() override { return std::nullopt; }
    void setTopmost(bool) override {}
    int popupMenu(const std::vector<menuItem>&, int, int) override { return 0; }
    void messageBox(const std::string&, const std::string&) override {}
    int rollPopupMenu(const std::vector<menuItem>&, int, int) override { return 0; }
    bool rollQuestion(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> rollSavePath(const std::string&) override { return std::nullopt; }
    contrastMode highContrast() override { return {}; }
    void showRoll(bool) override {}
    void rollChanged() override {}
    void focusRoll() override {}

    HRGN pending;
    repaintWatch* watch = nullptr;
    const app* viewed = nullptr;
};

class partialRepaint : public ::testing::Test {
  protected:
    partialRepaint() { startGdiplus(); }

    // What the paint message does with the pending region: its rectangles, back buffers for
    // groups of them, the screen clipped to the region. Answers the area repainted.
    long paintPending(canvas& screen, app& a, int W, int H) {
        HRGN client = CreateRectRgn(0, 0, W, H);
        CombineRgn(sys.pending, sys.pending, client, RGN_AND);
        DeleteObject(client);
        std::vector<rect> areas;
        long area = 0;
        const DWORD size = GetRegionData(sys.pending, 0, nullptr);
        std::vector<char> data(size);
        auto* region = reinterpret_cast<RGNDATA*>(data.data());
        if (size && GetRegionData(sys.pending, size, region) == size) {
            const RECT* r = reinterpret_cast<const RECT*>(region->Buffer);
            for (DWORD i = 0; i < region->rdh.nCount; ++i) {
                areas.push_back({r[i].left, r[i].top, r[i].right, r[i].bottom});
                area += static_cast<long>(r[i].right - r[i].left) * (r[i].bottom - r[i].top);
            }
        }
        if (!areas.empty()) {
            SelectClipRgn(screen.dc, sys.pending);
            paintUpdate(screen.dc, areas, viewOf(a), screenCache, W, H);
            SelectClipRgn(screen.dc, nullptr);
        }
        SetRectRgn(sys.pending, 0, 0, 0, 0);
        return area;
    }

    // Pixels where the screen differs from a full repaint of the state.
    int differences(const canvas& screen, app& a, int W, int H) {
        canvas full(W, H);
        gdiSurface out(full.dc);
        paint(viewOf(a), fullCache, out, W, H);
        GdiFlush();
        int n = 0;
        for (int i = 0; i < W * H; ++i)
            if ((screen.bits[i] & 0xFFFFFF) != (full.bits[i] & 0xFFFFFF)) ++n;
        return n;
    }

    void run(const std::string& themeName, double dpi) {
        SCOPED_TRACE(themeName + " at " + std::to_string(static_cast<int>(dpi)) + " dpi");
        // Tooltips are measured on a context of the screen's kind, as in the program; the
        // surface outlives the record, whose repaint function frees its fonts there.
        HDC measureDc = CreateCompatibleDC(nullptr);
        gdiSurface measure(measureDc);
        app a(sys);
        // The calculations here are for their pictures: nothing goes to a roll file in the folder
        // the tests run from.
        Settings settings;
        settings.RollRecord = false;
        a.initState(settings);
        a.initKeys(dpi);
        a.looks.theme = themeIndex(themeName);
        ASSERT_GE(a.looks.theme, 0);
        auto watch = std::make_unique<repaintWatch>(measure);
        sys.watch = watch.get();
        sys.viewed = &a;
        const int W = a.clientWidth(), H = a.clientHeight();
        canvas screen(W, H);
        auto centre = [&](const char* id, int& x, int& y) {
            const rect& r = a.btnList[index(a.btnList, id)].rc;
            x = (r.L + r.R) / 2, y = (r.T + r.B) / 2;
        };
        auto move = [&](const char* id) {
            int x, y;
            centre(id, x, y);
            a.onMouseMove(x, y);
        };
        auto click = [&](const char* id) {
            int x, y;
            centre(id, x, y);
            a.onLButtonDown(x, y);
            a.onLButtonUp(x, y);
        };
        auto type = [&](const std::string& keys) {
            for (char c : keys)
                a.onChar(static_cast<unsigned char>(c));
        };
        struct step {
            std::string name;
            std::function<void()> act;
            // What it repaints: nothing (0), part of the window (1) or the whole window (2).
            int repaints;
        };
        const std::vector<step> steps = {
            {"first frame", [&] { a.invalidate(); }, 2},
            {"digit", [&] { type("7"); }, 1},
            {"flash ends", [&] { a.onTimer(flashTimer); }, 1},
            {"more digits", [&] { type("89"); }, 1},
            {"operator", [&] { type("+"); }, 1},
            {"decimal", [&] { type("1,5"); }, 1},
            {"equals", [&] { a.onKeyDown(VK_RETURN); }, 1},
            {"memory", [&] { a.activate("m+", true); }, 1},
            {"a long tape", [&] { type(std::string(40, '9') + "+" + std::string(15, '8') + "+"); },
             1},
            {"hover", [&] { move("5"); }, 1},
            {"no tooltip on a digit", [&] { a.onTimer(tipTimer); }, 0},
            {"hover moves", [&] { move("mu"); }, 1},
            {"tooltip of mu", [&] { a.onTimer(tipTimer); }, 1},
            {"hover on the average", [&] { move("avg"); }, 1},
            {"wrapped tooltip", [&] { a.onTimer(tipTimer); }, 1},
            {"hover back on mu", [&] { move("mu"); }, 1},
            {"tooltip of mu again", [&] { a.onTimer(tipTimer); }, 1},
            {"hover on equals", [&] { move("="); }, 1},
            {"tooltip above its key", [&] { a.onTimer(tipTimer); }, 1},
            {"click", [&] { click("6"); }, 1},
            {"press and drag off",
             [&] {
                 int x, y;
                 centre("3", x, y);
                 a.onLButtonDown(x, y);
                 move("2");
             },
             1},
            {"release",
             [&] {
                 int x, y;
                 centre("2", x, y);
                 a.onLButtonUp(x, y);  // off the pressed key: nothing changes on screen
             },
             0},
            {"leave", [&] { a.onMouseLeave(); }, 1},
            {"division by zero", [&] { type("/0="); }, 1},
            {"clear", [&] { a.onKeyDown(VK_ESCAPE); }, 1},
            {"rates",
             [&] {
                 a.refresher.setRateMsg("USD 34,1234 · EUR 37,5000 · ALTIN 3.456,78");
                 a.onRatesReported(true, true);
             },
             1},
            {"book face",
             [&] {
                 a.looks.font_ = displayFace::book;
                 a.invalidate();
             },
             2},
            {"digits in the book face", [&] { type("12345"); }, 1},
            {"handwriting",
             [&] {
                 a.looks.font_ = displayFace::handwriting;
                 a.invalidate();
             },
             2},
            {"digits in handwriting", [&] { type("678"); }, 1},
            {"sharp keys",
             [&] {
                 a.looks.btnStyle = keyStyle::sharp;
                 a.invalidate();
             },
             2},
            {"flash in 3D",
             [&] {
                 a.looks.depth = keyRelief::raised;
                 a.invalidate();
                 type("4");
             },
             2},
            {"flash ends in 3D", [&] { a.onTimer(flashTimer); }, 1},
            {"window focus", [&] { a.onWindowFocus(true); }, 0},
            {"focus ring", [&] { a.onKeyDown(VK_TAB); }, 1},
            {"ring moves", [&] { a.onKeyDown(VK_TAB); }, 1},
            {"Space under the ring",
             [&] {
                 a.focusButton(index(a.btnList, "7"));
                 a.onKeyDown(VK_SPACE);
             },
             1},
            {"flash ends under the ring", [&] { a.onTimer(flashTimer); }, 1},
            {"click hides the ring", [&] { click("5"); }, 1},
            {"ring in 2D",
             [&] {
                 a.looks.depth = keyRelief::flat;
                 a.focusButton(index(a.btnList, "+"));
             },
             2},
            {"ring leaves with the window's focus", [&] { a.onWindowFocus(false); }, 1},
        };
        for (const step& s : steps) {
            s.act();
            const long area = paintPending(screen, a, W, H);
            EXPECT_EQ(differences(screen, a, W, H), 0) << s.name;
            if (s.repaints == 0) {
                EXPECT_EQ(area, 0) << s.name;
            } else if (s.repaints == 1) {
                EXPECT_GT(area, 0) << s.name;
                EXPECT_LT(area, static_cast<long>(W) * H / 3) << s.name;
            } else {
                EXPECT_EQ(area, static_cast<long>(W) * H) << s.name;
            }
        }
        gdiSurface owner(screen.dc);
        releaseCache(screenCache, owner);
        releaseCache(fullCache, owner);
        sys.watch = nullptr;
        watch.reset();  // frees the measuring fonts while their surface exists
        DeleteDC(measureDc);
    }

    regionPlatform sys;
    paintCache screenCache;  // the window's frames
    paintCache fullCache;    // the full repaints they are compared with
};

TEST_F(partialRepaint, EveryStepEqualsAFullRepaint) {
    run("Koyu gri", 96);
    run("Açık mavi", 144);
    run("Deniz mavisi", 96);
    run("Zebra", 120);
    run("Kış", 144);
}

}  // namespace
}  // namespace kalvora
