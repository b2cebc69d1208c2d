// Repainting what changed: which areas the shell asks to repaint after a key, a hover, the end of
// a flash, a tooltip and a change of theme, font or style, and which elements a frame limited to
// some areas draws. (Under Wine, tests/win compares such repaints with whole frames.)
#include "paint/areas.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "paint/paint.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"

namespace kalvora {
namespace {

class areasTest : public paintShell {
  protected:
    recordingSurface measure;  // the watch measures tooltips on it
    std::unique_ptr<repaintWatch> watch;
    void SetUp() override {
        start();
        // Each repaint asked for is limited to what the new view shows differently, as the
        // Windows side does it.
        watch = std::make_unique<repaintWatch>(measure);
        sys.invalidated = [this] {
            for (const rect& r : watch->changes(viewOf(*a)))
                sys.invalidateRect(r.L, r.T, r.R, r.B);
        };
    }
    // The watch frees its fonts on the surface: it goes first.
    void TearDown() override {
        sys.invalidated = nullptr;
        watch.reset();
    }
    rect tip(const char* id) {
        paintCache fonts;
        useDpi(fonts, measure, a->dpi);
        return tipArea(viewOf(*a), fonts, measure, button(id), a->clientWidth(), a->clientHeight());
    }
    // The repaints asked for since the last call, as rectangles.
    std::vector<std::string> repaints() {
        std::vector<std::string> out;
        for (const std::string& c : sys.calls)
            if (c.rfind("invalidate", 0) == 0) out.push_back(c);
        sys.calls.clear();
        return out;
    }
    static std::string text(const rect& r) {
        return "invalidateRect " + std::to_string(r.L) + " " + std::to_string(r.T) + " " +
               std::to_string(r.R) + " " + std::to_string(r.B);
    }
    std::string whole() const { return text({0, 0, a->clientWidth(), a->clientHeight()}); }
    std::string key(const char* id) const { return text(keyArea(viewOf(*a), button(id))); }
};

TEST_F(areasTest, AKeyRepaintsTheDisplayRowsThatChangedAndItsFlash) {
    a->invalidate();
    EXPECT_EQ(repaints(), std::vector<std::string>{whole()});
    a->onChar('7');
    EXPECT_EQ(repaints(), (std::vector<std::string>{text(numberArea(viewOf(*a))), key("7")}));
    a->onTimer(flashTimer);
    EXPECT_EQ(repaints(), std::vector<std::string>{key("7")});
    // An operator writes the tape; memory adds an indicator, which moves the tape too.
    a->onChar('+');
    EXPECT_EQ(repaints(), (std::vector<std::string>{text(tapeArea(viewOf(*a))), key("+")}));
    a->onTimer(flashTimer);
    repaints();
    a->activate("m+", true);
    const std::vector<std::string> memory = repaints();
    EXPECT_NE(std::find(memory.begin(), memory.end(), text(indicatorArea(viewOf(*a)))),
              memory.end());
    EXPECT_NE(std::find(memory.begin(), memory.end(), text(tapeArea(viewOf(*a)))), memory.end());
    EXPECT_EQ(std::find(memory.begin(), memory.end(), whole()), memory.end());
    // Nothing changed: nothing to repaint.
    a->invalidate();
    EXPECT_TRUE(repaints().empty());
}

TEST_F(areasTest, TheDecimalsRepaintTheIndicatorsOnlyWhenFixed) {
    a->invalidate();
    repaints();
    // The rounding shows nothing with automatic decimals.
    a->activate("rounding", true);
    std::vector<std::string> changed = repaints();
    EXPECT_EQ(std::find(changed.begin(), changed.end(), text(indicatorArea(viewOf(*a)))),
              changed.end());
    a->onTimer(flashTimer);
    repaints();
    a->activate("decimals", true);
    changed = repaints();
    EXPECT_NE(std::find(changed.begin(), changed.end(), text(indicatorArea(viewOf(*a)))),
              changed.end());
    EXPECT_NE(std::find(changed.begin(), changed.end(), text(tapeArea(viewOf(*a)))), changed.end());
    EXPECT_EQ(std::find(changed.begin(), changed.end(), whole()), changed.end());
}

TEST_F(areasTest, HoverRepaintsTheKeysConcernedAndTheTooltipItsBox) {
    a->invalidate();
    repaints();
    const rect& mu = a->btnList[button("mu")].rc;
    a->onMouseMove((mu.L + mu.R) / 2, (mu.T + mu.B) / 2);
    EXPECT_EQ(repaints(), std::vector<std::string>{key("mu")});
    a->onTimer(tipTimer);
    EXPECT_EQ(repaints(), std::vector<std::string>{text(tip("mu"))});
    const rect& percent = a->btnList[button("%")].rc;
    a->onMouseMove((percent.L + percent.R) / 2, (percent.T + percent.B) / 2);
    const std::vector<std::string> moved = repaints();
    for (const std::string& r : {key("mu"), key("%"), text(tip("mu"))})
        EXPECT_NE(std::find(moved.begin(), moved.end(), r), moved.end()) << r;
    a->onMouseLeave();
    EXPECT_EQ(repaints(), std::vector<std::string>{key("%")});
    // A digit shows no tooltip, so its timer repaints nothing.
    const rect& seven = a->btnList[button("7")].rc;
    a->onMouseMove((seven.L + seven.R) / 2, (seven.T + seven.B) / 2);
    repaints();
    a->onTimer(tipTimer);
    EXPECT_TRUE(repaints().empty());

    // A key held down and dragged off is drawn up again, and down when the pointer comes back;
    // let go off it, it does nothing and nothing changes.
    const int muX = (mu.L + mu.R) / 2, muY = (mu.T + mu.B) / 2;
    a->onMouseMove(muX, muY);
    a->onLButtonDown(muX, muY);
    repaints();
    a->onMouseMove(1, 1);
    EXPECT_EQ(repaints(), std::vector<std::string>{key("mu")});
    a->onMouseMove(muX, muY);
    EXPECT_EQ(repaints(), std::vector<std::string>{key("mu")});
    a->onMouseMove(1, 1);
    repaints();
    a->onLButtonUp(1, 1);
    EXPECT_TRUE(repaints().empty());
}

// Whatever a tooltip paints, one line or wrapped into several, lies inside the area its change
// repaints.
TEST_F(areasTest, ATooltipsAreaHoldsAllItPaints) {
    for (double dpi : {96.0, 120.0, 144.0, 192.0}) {
        start("", dpi);
        for (const tipEntry& e : tipTexts()) {
            a->pointer.tip = button(e.ID);
            recordingSurface out;
            cache = paintCache();
            useDpi(cache, out, dpi);
            drawTip(viewOf(*a), cache, out, a->clientWidth(), a->clientHeight());
            const rect area = tip(e.ID.c_str());
            ASSERT_FALSE(out.calls.empty()) << e.ID;
            // Round boxes paint their right and bottom edges too.
            for (const std::string& call : out.only("fillRound")) {
                std::istringstream in(call);
                std::string op;
                int l, t, r, b;
                in >> op >> l >> t >> r >> b;
                EXPECT_TRUE(l >= area.L && t >= area.T && r < area.R && b < area.B)
                    << dpi << " " << e.ID << ": " << call;
            }
            ASSERT_FALSE(out.texts.empty()) << e.ID;
            for (const auto& t : out.texts)
                EXPECT_TRUE(t.l >= area.L && t.t >= area.T && t.r <= area.R && t.b <= area.B)
                    << dpi << " " << e.ID << ": " << t.text;
        }
    }
}

TEST_F(areasTest, TheRingRepaintsTheKeysItLeavesAndReaches) {
    a->invalidate();
    repaints();
    // Without the window's keyboard focus the cues change nothing on screen.
    a->onKeyDown(0x09);  // Tab: "refresh"
    EXPECT_TRUE(repaints().empty());
    a->onWindowFocus(true);
    EXPECT_EQ(repaints(), std::vector<std::string>{key("refresh")});
    a->onKeyDown(0x09);
    EXPECT_EQ(repaints(), (std::vector<std::string>{key("refresh"), key("font")}));
    // A click beside the keys hides the ring: only its key is repainted.
    a->onLButtonDown(92, 350);
    a->onLButtonUp(92, 350);
    EXPECT_EQ(repaints(), std::vector<std::string>{key("font")});
    // A hidden focus that moves repaints nothing.
    a->pointer.focus = button("5");
    a->invalidate();
    EXPECT_TRUE(repaints().empty());
    // The window losing the keyboard focus takes the ring away.
    a->focusButton(button("5"));
    EXPECT_EQ(repaints(), std::vector<std::string>{key("5")});
    a->onWindowFocus(false);
    EXPECT_EQ(repaints(), std::vector<std::string>{key("5")});
}

TEST_F(areasTest, ThemeFontStyleAndReliefRepaintTheWholeWindow) {
    a->invalidate();
    repaints();
    for (const auto& change :
         std::vector<std::function<void()>>{[&] { a->looks.theme = themeIndex("Zebra"); },
                                            [&] { a->looks.font_ = displayFace::book; },
                                            [&] { a->looks.btnStyle = keyStyle::sharp; },
                                            [&] { a->looks.depth = keyRelief::raised; },
                                            [&] { a->looks.useHandFace("Ink Free"); }}) {
        change();
        a->invalidate();
        EXPECT_EQ(repaints(), std::vector<std::string>{whole()});
    }
}

TEST_F(areasTest, AFrameLimitedToAreasDrawsOnlyTheElementsThatMeetThem) {
    a->calc->Info = "Bilgi";
    recordingSurface out;
    paint(viewOf(*a), cache, out, a->clientWidth(), a->clientHeight(),
          {keyArea(viewOf(*a), button("ac"))});
    auto drawn = [&](const std::string& what) {
        return std::any_of(out.calls.begin(), out.calls.end(),
                           [&](const std::string& c) { return c.find(what) != std::string::npos; });
    };
    EXPECT_EQ(out.calls.at(1).rfind("fillRect 0 0 ", 0), 0u);  // the background, always
    EXPECT_TRUE(drawn("drawText AC "));
    EXPECT_FALSE(drawn("drawText KALVORA"));
    EXPECT_FALSE(drawn("drawText Bilgi"));
    EXPECT_FALSE(drawn("drawText 7 "));
    EXPECT_TRUE(out.polys.empty());  // no seven segments, no gear

    recordingSurface display;
    paint(viewOf(*a), cache, display, a->clientWidth(), a->clientHeight(),
          {numberArea(viewOf(*a))});
    EXPECT_EQ(display.fillCalls, 2);  // the segments, unlit and lit
    EXPECT_FALSE(std::any_of(display.calls.begin(), display.calls.end(), [](const std::string& c) {
        return c.rfind("drawText 7 ", 0) == 0 || c.rfind("drawText KALVORA", 0) == 0;
    }));
}

}  // namespace
}  // namespace kalvora
