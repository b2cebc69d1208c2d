// The window's view as the one source of a frame: two views that differ in one thing repaint
// that thing's area and nothing else, and the reader's nodes and the painted texts both come
// from the view handed to them, not from the record it was made of.
#include "ui/window_view.h"

#include <algorithm>
#include <functional>

#include "paint/areas.h"
#include "paint/paint.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"
#include "ui/accessibility.h"

namespace kalvora {
namespace {

class windowViewTest : public paintShell {
  protected:
    recordingSurface measure;
    void SetUp() override { start(); }
    void TearDown() override { releaseCache(cache, measure); }
    std::vector<rect> changed(const windowView& was, const windowView& now) {
        return changedAreas(was, now, cache, measure);
    }
    static bool same(const std::vector<rect>& x, const std::vector<rect>& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const rect& p, const rect& q) {
            return p.L == q.L && p.T == q.T && p.R == q.R && p.B == q.B;
        });
    }
};

TEST_F(windowViewTest, OneDifferenceRepaintsItsOwnAreaOnly) {
    const windowView was = viewOf(*a);
    EXPECT_TRUE(changed(was, was).empty());
    struct step {
        const char* what;
        std::function<void(windowView&)> change;
        std::function<std::vector<rect>(const windowView&)> areas;
    };
    const int seven = button("7"), plus = button("+"), five = button("5");
    const std::vector<step> steps = {
        {"hover", [&](windowView& v) { v.keys[seven].hover = true; },
         [&](const windowView& v) { return std::vector<rect>{keyArea(v, seven)}; }},
        {"down", [&](windowView& v) { v.keys[plus].down = true; },
         [&](const windowView& v) { return std::vector<rect>{keyArea(v, plus)}; }},
        {"ring", [&](windowView& v) { v.ring = five; },
         [&](const windowView& v) { return std::vector<rect>{keyArea(v, five)}; }},
        {"status", [](windowView& v) { v.status = "Durum"; },
         [](const windowView& v) { return std::vector<rect>{statusArea(v)}; }},
        {"number", [](windowView& v) { v.number = "12"; },
         [](const windowView& v) { return std::vector<rect>{numberArea(v)}; }},
        // Readers hear it; the frame shows it nowhere.
        {"unavailable", [&](windowView& v) { v.keys[seven].unavailable = true; },
         [](const windowView&) { return std::vector<rect>{}; }},
        {"theme", [](windowView& v) { v.theme += 1; },
         [](const windowView& v) {
             return std::vector<rect>{{0, 0, v.width, v.height}};
         }},
    };
    for (const step& s : steps) {
        windowView now = was;
        s.change(now);
        EXPECT_TRUE(same(changed(was, now), s.areas(now))) << s.what;
    }
}

TEST_F(windowViewTest, ReadersAndPaintingReadTheViewTheyAreGiven) {
    windowView v = viewOf(*a);
    v.font_ = displayFace::book;  // the number as a text
    v.number = "1.234";
    v.tape = "5 + 6";
    v.status = "Durum";
    v.rate = "1 USD = 1 TL";
    const int seven = button("7");
    v.keys[seven].down = true;
    v.focus = seven;
    recordingSurface out;
    paint(v, cache, out, v.width, v.height);
    releaseCache(cache, out);
    const std::vector<accNode> nodes = accNodes(v);
    EXPECT_EQ(nodes[accDisplay].value, v.number);
    EXPECT_EQ(nodes[accTape].name, v.tape);
    EXPECT_EQ(nodes[accStatus].name, v.status);
    EXPECT_EQ(nodes[accRateLine].name, v.rate);
    EXPECT_TRUE(nodes[accFirstKey + seven].pressed);
    EXPECT_EQ(accFocus(v), accFirstKey + seven);
    for (const std::string& text : {v.number, v.tape, v.status, v.rate})
        EXPECT_TRUE(std::any_of(out.texts.begin(), out.texts.end(), [&](const auto& t) {
            return t.text == text;
        })) << text;
    // The record itself still shows none of it.
    EXPECT_EQ(viewOf(*a).number, "0");
    EXPECT_EQ(accFocus(viewOf(*a)), accDisplay);
}

}  // namespace
}  // namespace kalvora
