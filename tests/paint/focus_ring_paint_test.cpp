// The focus ring on the recording surface: a frame without the ring is call for call the frame
// of a window whose focus was never moved, in every theme and relief; the ring's two bands lie
// just inside the face (of a sunk key too), each 2 device-independent pixels wide rounded up at
// every dpi, after the face and before the label; the inner band is the one of black and white
// that stands out from the face; in high contrast the bands take the system's colours.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "paint/paint.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"
#include "ui/focus.h"

namespace kalvora {
namespace {

class ringTest : public paintShell {
  protected:
    // One surface for every frame, so that the fonts it made keep their names.
    recordingSurface out;
    std::vector<std::string> frame() {
        out.calls.clear();
        paint(viewOf(*a), cache, out, a->clientWidth(), a->clientHeight());
        return out.calls;
    }
    std::vector<std::string> keyCalls(const std::string& id) {
        out.calls.clear();
        drawButton(viewOf(*a), cache, out, button(id));
        return out.calls;
    }
    static std::vector<std::string> rings(const std::vector<std::string>& calls) {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind("fillRing ", 0) == 0) out.push_back(c);
        return out;
    }
    // The ring on button id, its window focused and the cues shown.
    void ringOn(const std::string& id) {
        a->pointer.focus = button(id);
        a->pointer.focusCues = true;
        a->pointer.windowFocused = true;
    }
    static std::string ring(const rect& r, int inset, int corner, int width, const char* colour) {
        return "fillRing " + std::to_string(r.L + inset) + " " + std::to_string(r.T + inset) + " " +
               std::to_string(r.R - inset) + " " + std::to_string(r.B - inset) + " " +
               std::to_string(std::max(0, corner)) + " " + std::to_string(width) + " " + colour;
    }
};

// The test's own WCAG luminance, written out from the definition.
double luminance(colorref c) {
    auto lin = [](unsigned v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(redOf(c)) + 0.7152 * lin(greenOf(c)) + 0.0722 * lin(blueOf(c));
}

TEST_F(ringTest, WithoutTheRingEveryFrameIsTheFrameOfAnUntouchedFocus) {
    for (std::size_t t = 0; t < themes().size(); ++t) {
        for (keyRelief relief : {keyRelief::flat, keyRelief::raised, keyRelief::normal}) {
            const std::string what = themes()[t].Name + " " + depthNames[code(relief)];
            start();
            out = recordingSurface();
            a->looks.theme = static_cast<int>(t);
            a->looks.depth = relief;
            frame();  // the background picture is made once, at the first frame
            const std::vector<std::string> untouched = frame();
            EXPECT_TRUE(rings(untouched).empty()) << what;
            // The focus moved and its cues hidden again, by a click or by the system.
            a->pointer.windowFocused = true;
            a->pointer.focus = button("7");
            EXPECT_EQ(frame(), untouched) << what;
            // Cues shown while the window lacks the keyboard focus.
            a->pointer.windowFocused = false;
            a->pointer.focusCues = true;
            EXPECT_EQ(frame(), untouched) << what;
            // Shown: the same frame with the ring's two bands added on "7".
            a->pointer.windowFocused = true;
            std::vector<std::string> ringed = frame();
            EXPECT_EQ(rings(ringed).size(), 2u) << what;
            ringed.erase(
                std::remove_if(ringed.begin(), ringed.end(),
                               [](const std::string& c) { return c.rfind("fillRing ", 0) == 0; }),
                ringed.end());
            EXPECT_EQ(ringed, untouched) << what;
        }
    }
}

TEST_F(ringTest, TwoBandsInsideTheFaceEachTwoPixelsOfNinetySixRoundedUp) {
    // The band width at each dpi: 2 × dpi / 96, rounded up.
    const struct {
        double dpi;
        int band;
    } cases[] = {{96, 2}, {108, 3}, {120, 3}, {144, 3}, {168, 4}, {192, 4}, {240, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        start("", c.dpi);
        a->looks.depth = keyRelief::normal;
        for (const char* id : {"7", "help", "+"}) {
            ringOn(id);
            const std::vector<std::string> calls = keyCalls(id);
            const rect& r = a->btnList[button(id)].rc;
            const int corner = a->s(std::string(id) == "help" ? 10 : 12);
            const std::vector<std::string> got = rings(calls);
            ASSERT_EQ(got.size(), 2u) << id;
            const bool innerBlack = got[1].find("#000000") != std::string::npos;
            const char* outer = innerBlack ? "#FFFFFF" : "#000000";
            const char* inner = innerBlack ? "#000000" : "#FFFFFF";
            EXPECT_EQ(got[0], ring(r, 0, corner, c.band, outer)) << id;
            EXPECT_EQ(got[1], ring(r, c.band, corner - 2 * c.band, c.band, inner)) << id;
            // After the face, before the label.
            const auto first = std::find(calls.begin(), calls.end(), got[0]);
            const auto label = std::find_if(calls.begin(), calls.end(), [](const std::string& s) {
                return s.rfind("drawText ", 0) == 0;
            });
            EXPECT_GT(first - calls.begin(), 0) << id;
            EXPECT_LT(first, label) << id;  // "help" has a label too
        }
    }
}

// The ring's ink never meets a label's or the gear's: on a ringed key every label, at its size
// or made smaller, is narrower than the face less both bands and a pixel on each side, and the
// gear's teeth stay as far inside, at every dpi and at a layout dpi reduced to fit a small
// screen. The gear keeps its shape (tips, body and hole in the same proportions).
TEST_F(ringTest, TheRingNeverRunsThroughALabelOrTheGear) {
    struct layout {
        double dpi;
        bool reduced;  // 144 dpi on 1366 × 768, laid out smaller
    };
    for (const layout& l : {layout{96, false}, layout{120, false}, layout{144, false},
                            layout{192, false}, layout{144, true}}) {
        SCOPED_TRACE(l.dpi + (l.reduced ? 1000 : 0));
        start("", l.dpi);
        if (l.reduced) {
            ASSERT_TRUE(a->fitLayout(rect{0, 0, 1366, 728}, 16, 39));
            ASSERT_LT(a->dpi, 144);
        }
        // Both bands (2 device-independent pixels each, rounded up) and a pixel.
        const int clear = 2 * std::max(2, static_cast<int>(std::ceil(2 * a->dpi / 96 - 1e-9))) + 1;
        for (const kalvora::button& b : std::vector<kalvora::button>(a->btnList)) {
            ringOn(b.ID);
            out.texts.clear();
            out.polys.clear();
            keyCalls(b.ID);
            const rect& r = b.rc;
            if (!b.Label.empty()) {
                const auto label = std::find_if(out.texts.begin(), out.texts.end(),
                                                [&](const auto& t) { return t.text == b.Label; });
                ASSERT_NE(label, out.texts.end()) << b.ID;
                EXPECT_LE(out.textWidth(b.Label, label->font), r.R - r.L - 2 * clear) << b.ID;
            }
            if (b.ID != "settings") continue;
            ASSERT_EQ(out.polys.size(), 2u);  // the teeth, then the hole
            double tip = 0, hole = 0;
            const double cx = (r.L + r.R) / 2.0, cy = (r.T + r.B) / 2.0;
            for (const pointF& p : out.polys[0].ptsF) {
                EXPECT_GE(p.X, r.L + clear - 0.01);
                EXPECT_LE(p.X, r.R - clear + 0.01);
                EXPECT_GE(p.Y, r.T + clear - 0.01);
                EXPECT_LE(p.Y, r.B - clear + 0.01);
                tip = std::max(tip, std::hypot(p.X - cx, p.Y - cy));
            }
            for (const pointF& p : out.polys[1].ptsF)
                hole = std::max(hole, std::hypot(p.X - cx, p.Y - cy));
            EXPECT_NEAR(hole / tip, 3.0 / 8.0, 0.05);
        }
    }
}

TEST_F(ringTest, InnerBandIsTheToneThatStandsOutFromTheFaceAndFollowsASunkKey) {
    start();
    a->looks.theme = themeIndex("Koyu gri");
    a->looks.depth = keyRelief::flat;
    // Light digits: a black band inside a white one; dark operators: white inside black.
    for (const char* id : {"7", "+", "c", "theme"}) {
        ringOn(id);
        const colorref face = keyColors(viewOf(*a), a->btnList[button(id)].Kind).face;
        const std::vector<std::string> got = rings(keyCalls(id));
        ASSERT_EQ(got.size(), 2u) << id;
        // The tone farther in luminance from the face (black stands out from a face brighter
        // than the middle luminance, 0.179, where both ratios are equal).
        const bool black = luminance(face) > std::sqrt(1.05 * 0.05) - 0.05;
        EXPECT_NE(got[1].find(black ? "#000000" : "#FFFFFF"), std::string::npos) << id;
        EXPECT_NE(got[0].find(black ? "#FFFFFF" : "#000000"), std::string::npos) << id;
    }
    // A key that sinks while it flashes takes its ring down with it.
    a->looks.depth = keyRelief::raised;
    ringOn("7");
    a->pointer.flash = button("7");
    const rect& r = a->btnList[button("7")].rc;
    const std::vector<std::string> got = rings(keyCalls("7"));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].rfind("fillRing " + std::to_string(r.L) + " " + std::to_string(r.T + 4) + " " +
                               std::to_string(r.R) + " " + std::to_string(r.B + 4) + " ",
                           0),
              0u)
        << got[0];
}

TEST_F(ringTest, HighContrastRingsInTheSchemesPairs) {
    const systemColors c = {rgbHex(0x000001), rgbHex(0xFFFF02), rgbHex(0x202003), rgbHex(0x00FF04),
                            rgbHex(0x1AEB05), rgbHex(0x000006), rgbHex(0x3FF207)};
    start();
    sys.contrast = {true, c};
    a->onSystemColors();
    ringOn("7");
    const rect& r = a->btnList[button("7")].rc;
    const int corner = a->s(12);
    EXPECT_EQ(rings(keyCalls("7")),
              (std::vector<std::string>{ring(r, 0, corner, 2, "#FFFF02"),
                                        ring(r, 2, corner - 4, 2, "#00FF04")}));
    // Under the pointer the face is the highlight, and the inner band its text colour.
    a->pointer.hover = button("7");
    EXPECT_EQ(rings(keyCalls("7")),
              (std::vector<std::string>{ring(r, 0, corner, 2, "#FFFF02"),
                                        ring(r, 2, corner - 4, 2, "#000006")}));
}

}  // namespace
}  // namespace kalvora
