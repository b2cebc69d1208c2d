// Repainting what changed: which areas the shell asks to repaint after a key, a hover, the end of
// a flash, a tooltip and a change of theme, font or style, and which elements a frame limited to
// some areas draws. (Under Wine, tests/win compares such repaints with whole frames.)
#include "areas.h"

#include <algorithm>

#include "fake_surface.h"
#include "paint.h"
#include "paint_fixture.h"

namespace kalvora {
namespace {

class areasTest : public paintShell {
  protected:
    void SetUp() override {
        start();
        a->changedAreas = frameChanges();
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
    std::string key(const char* id) const { return text(keyArea(*a, button(id))); }
};

TEST_F(areasTest, AKeyRepaintsTheDisplayRowsThatChangedAndItsFlash) {
    a->invalidate();
    EXPECT_EQ(repaints(), std::vector<std::string>{whole()});
    a->onChar('7');
    EXPECT_EQ(repaints(), (std::vector<std::string>{text(numberArea(*a)), key("7")}));
    a->onTimer(flashTimer);
    EXPECT_EQ(repaints(), std::vector<std::string>{key("7")});
    // An operator writes the tape; memory adds an indicator, which moves the tape too.
    a->onChar('+');
    EXPECT_EQ(repaints(), (std::vector<std::string>{text(tapeArea(*a)), key("+")}));
    a->onTimer(flashTimer);
    repaints();
    a->activate("m+", true);
    const std::vector<std::string> memory = repaints();
    EXPECT_NE(std::find(memory.begin(), memory.end(), text(indicatorArea(*a))), memory.end());
    EXPECT_NE(std::find(memory.begin(), memory.end(), text(tapeArea(*a))), memory.end());
    EXPECT_EQ(std::find(memory.begin(), memory.end(), whole()), memory.end());
    // Nothing changed: nothing to repaint.
    a->invalidate();
    EXPECT_TRUE(repaints().empty());
}

TEST_F(areasTest, HoverRepaintsTheKeysConcernedAndTheTooltipItsBand) {
    a->invalidate();
    repaints();
    const rect& five = a->btnList[button("5")].rc;
    a->onMouseMove((five.L + five.R) / 2, (five.T + five.B) / 2);
    EXPECT_EQ(repaints(), std::vector<std::string>{key("5")});
    a->onTimer(tipTimer);
    EXPECT_EQ(repaints(), std::vector<std::string>{
                              text(tipArea(*a, button("5"), a->clientWidth(), a->clientHeight()))});
    const rect& six = a->btnList[button("6")].rc;
    a->onMouseMove((six.L + six.R) / 2, (six.T + six.B) / 2);
    const std::vector<std::string> moved = repaints();
    for (const std::string& r :
         {key("5"), key("6"), text(tipArea(*a, button("5"), a->clientWidth(), a->clientHeight()))})
        EXPECT_NE(std::find(moved.begin(), moved.end(), r), moved.end()) << r;
    a->onMouseLeave();
    EXPECT_EQ(repaints(), std::vector<std::string>{key("6")});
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
    a->focus = button("5");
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
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { a->theme = themeIndex("Zebra"); }, [&] { a->font_ = displayFace::book; },
             [&] { a->btnStyle = keyStyle::sharp; }, [&] { a->depth = keyRelief::raised; },
             [&] { a->handFace = "Ink Free"; }}) {
        change();
        a->invalidate();
        EXPECT_EQ(repaints(), std::vector<std::string>{whole()});
    }
}

TEST_F(areasTest, AFrameLimitedToAreasDrawsOnlyTheElementsThatMeetThem) {
    a->calc->Info = "Bilgi";
    recordingSurface out;
    paint(*a, cache, out, a->clientWidth(), a->clientHeight(), {keyArea(*a, button("ac"))});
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
    paint(*a, cache, display, a->clientWidth(), a->clientHeight(), {numberArea(*a)});
    EXPECT_EQ(display.fillCalls, 2);  // the segments, unlit and lit
    EXPECT_FALSE(std::any_of(display.calls.begin(), display.calls.end(), [](const std::string& c) {
        return c.rfind("drawText 7 ", 0) == 0 || c.rfind("drawText KALVORA", 0) == 0;
    }));
}

}  // namespace
}  // namespace kalvora
