// What a user reads stays whole and apart, at 96 to 192 dpi, measured with the glyph model of
// ink_model.h on frames painted onto the recording surface: every text of a frame inside its box
// and the window and clear of every other text, the rate line whole for the largest rates in
// both date forms, online and offline; every tooltip, one line or wrapped, inside the window
// with its lines inside its box and clear of each other; on every key the label and the corner
// mark clear of each other inside the face, its rounded corners included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "paint/paint.h"
#include "paint/tooltip.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/ink_model.h"
#include "tests/paint/largest_rates.h"
#include "tests/paint/paint_fixture.h"

namespace kalvora {
namespace {

const double dpis[] = {96, 120, 144, 168, 192};

std::string show(const rect& r) {
    return "(" + std::to_string(r.L) + ", " + std::to_string(r.T) + ") - (" + std::to_string(r.R) +
           ", " + std::to_string(r.B) + ")";
}

bool inside(const rect& in, const rect& box) {
    return in.L >= box.L && in.T >= box.T && in.R <= box.R && in.B <= box.B;
}

// At least a pixel of room between the two (right and bottom edges exclusive).
bool apart(const rect& a, const rect& b) {
    return a.R < b.L || b.R < a.L || a.B < b.T || b.B < a.T;
}

// Whether the point lies within the rectangle with corners rounded by an ellipse of the corner's
// width and height.
bool withinRound(double x, double y, const rect& r, int corner) {
    const double rx = corner / 2.0;
    if (rx <= 0) return x >= r.L && x <= r.R && y >= r.T && y <= r.B;
    const double cx = std::clamp(x, r.L + rx, r.R - rx), cy = std::clamp(y, r.T + rx, r.B - rx);
    return std::hypot(x - cx, y - cy) <= rx;
}

class layoutTest : public paintShell {
  protected:
    recordingSurface out;

    // A text as drawn: what, in which box, and where its ink lies.
    struct placed {
        std::string text;
        rect box, ink;
    };
    std::vector<placed> placedTexts() const {
        std::vector<placed> all;
        for (const auto& t : out.texts) {
            const auto& f = out.fonts.at(t.font - 1);
            const rect box{t.l, t.t, t.r, t.b};
            all.push_back(
                {t.text, box, modelInk(t.text, box, std::abs(f.height), f.weight, t.flags)});
        }
        return all;
    }
    // A fresh recording surface that measures by the glyph model, with a cache of its own so
    // that every font is made where it is used, at the record's dpi.
    void fresh() {
        out = recordingSurface();
        out.glyphWidths = true;
        cache = paintCache();
        useDpi(cache, out, a->dpi);
    }
    void frame() {
        fresh();
        paint(viewOf(*a), cache, out, a->clientWidth(), a->clientHeight());
    }
};

TEST_F(layoutTest, EveryTextOfAFrameStaysInItsBoxAndClearOfTheOthers) {
    for (double dpi : dpis) {
        for (const std::string& rates : largestRateLines()) {
            start("", dpi);
            a->looks.font_ = displayFace::book;
            type("1234,5+678=");
            a->activate("m+", false);
            type("gt");
            a->calc->Info = "Kurlar alınamadı. Son alınan kurlar kullanılıyor.";
            a->refresher.setRateMsg(rates);
            frame();
            const rect window{0, 0, a->clientWidth(), a->clientHeight()};
            const std::vector<placed> texts = placedTexts();
            ASSERT_GT(texts.size(), 60u);
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const placed& t = texts[i];
                const std::string what = t.text + " at " + std::to_string(dpi) + " dpi";
                EXPECT_TRUE(inside(t.ink, t.box))
                    << what << ": ink " << show(t.ink) << " outside its box " << show(t.box);
                EXPECT_TRUE(inside(t.ink, window)) << what;
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_TRUE(apart(t.ink, texts[j].ink))
                        << what << " " << show(t.ink) << " meets " << texts[j].text << " "
                        << show(texts[j].ink);
            }
            // The rate line fits whole, so its ellipsis never shows.
            const auto line = std::find_if(texts.begin(), texts.end(),
                                           [&](const placed& t) { return t.text == rates; });
            ASSERT_NE(line, texts.end()) << rates;
            const auto& call = out.texts[static_cast<std::size_t>(line - texts.begin())];
            EXPECT_LE(out.textWidth(rates, call.font), call.r - call.l) << rates << " at " << dpi;
        }
    }
}

TEST_F(layoutTest, EveryTooltipStaysInTheWindowWithItsLinesInItsBox) {
    for (double dpi : dpis) {
        start("", dpi);
        const int W = a->clientWidth(), H = a->clientHeight();
        for (const tipEntry& e : tipTexts()) {
            a->pointer.tip = button(e.ID);
            fresh();
            drawTip(viewOf(*a), cache, out, W, H);
            const tipLayout t = layTip(viewOf(*a), cache, out, a->pointer.tip, W, H);
            const std::string what = std::string(e.ID) + " at " + std::to_string(dpi) + " dpi";
            EXPECT_TRUE(inside({t.box.L, t.box.T, t.box.R + a->s(2) + 1, t.box.B + a->s(2) + 1},
                               {0, 0, W, H}))
                << what << ": box and shadow " << show(t.box);
            const std::vector<placed> lines = placedTexts();
            ASSERT_EQ(lines.size(), t.lines.size()) << what;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_TRUE(inside(lines[i].ink, lines[i].box)) << what << ": " << lines[i].text;
                EXPECT_TRUE(inside(lines[i].ink, t.box)) << what << ": " << lines[i].text;
                for (std::size_t j = i + 1; j < lines.size(); ++j)
                    EXPECT_TRUE(apart(lines[i].ink, lines[j].ink)) << what << ": " << lines[i].text;
            }
        }
    }
}

TEST_F(layoutTest, LabelAndMarkOfEveryKeyStayClearOfEachOtherInsideTheFace) {
    for (double dpi : {96.0, 120.0, 144.0, 192.0}) {
        start("", dpi);
        a->looks.depth = keyRelief::flat;
        for (int i = 0; i < static_cast<int>(a->btnList.size()); ++i) {
            const kalvora::button& b = a->btnList[static_cast<std::size_t>(i)];
            if (b.Kind == keyKind::header || b.Hint.empty()) continue;
            fresh();
            drawButton(viewOf(*a), cache, out, i);
            const std::vector<placed> texts = placedTexts();
            const std::string what = b.ID + " at " + std::to_string(dpi) + " dpi";
            ASSERT_EQ(texts.size(), 2u) << what;
            const placed &label = texts[0], &mark = texts[1];
            ASSERT_EQ(label.text, b.Label);
            ASSERT_EQ(mark.text, b.Hint);
            for (const placed* t : {&label, &mark}) {
                EXPECT_TRUE(inside(t->ink, t->box)) << what << ": " << t->text;
                // The face's corners are rounded by s(12): each corner of the ink lies within.
                for (double x : {t->ink.L + 0.5, t->ink.R - 0.5})
                    for (double y : {t->ink.T + 0.5, t->ink.B - 0.5})
                        EXPECT_TRUE(withinRound(x, y, b.rc, a->s(12)))
                            << what << ": " << t->text << " ink " << show(t->ink);
            }
            EXPECT_TRUE(apart(label.ink, mark.ink))
                << what << ": label " << show(label.ink) << ", mark " << show(mark.ink);
        }
    }
}

}  // namespace
}  // namespace kalvora
