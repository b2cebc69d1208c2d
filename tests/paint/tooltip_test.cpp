// The tooltip's layout: a text breaks into lines at spaces only where its box would not fit the
// window, and a wrapped box keeps the placement rules (below its button, above it near the
// bottom, pushed in from the edges) and stays inside the client area. The fake measures text as
// half the em height per character, times its width scale.
#include "paint/tooltip.h"

#include <gtest/gtest.h>

#include "paint/paint.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"

namespace kalvora {
namespace {

TEST(WrapText, BreaksAtSpacesOnlyWhereTheTextIsTooWide) {
    // One pixel per character.
    const auto width = [](std::string_view s) { return static_cast<int>(s.size()); };
    struct Case {
        const char* text;
        int maxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"bir iki üç", 20, {"bir iki üç"}},  // fits: as it stands, spaces and all
        {"bir  iki", 8, {"bir  iki"}},
        {"bir iki üç dört", 10, {"bir iki", "üç dört"}},  // "üç dört" is ten bytes wide
        {"bir iki üç dört", 7, {"bir iki", "üç", "dört"}},
        {"bir   iki", 4, {"bir", "iki"}},              // the spaces of a break go with it
        {"uzunkelime bir", 5, {"uzunkelime", "bir"}},  // a word too wide stands alone
        {" baş son ", 4, {"baş", "son"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapText(c.text, c.maxWidth, width), c.lines) << c.text << " in " << c.maxWidth;
}

class tooltipTest : public paintShell {};

TEST_F(tooltipTest, AWrappedTooltipNearTheBottomGoesAboveItsButton) {
    start();
    a->pointer.tip = button("=");
    recordingSurface out;
    // Four times the usual measure: "Sonucu gösterir (Enter)" is 4 × 126 = 504 pixels wide.
    out.widthScale = 4;
    drawTip(viewOf(*a), cache, out, 500, 614);
    // Two lines of 4 × 82 and 4 × 38 pixels: the box 344 wide and 24 + 15 high; below the key (at
    // 604) it would end past 610, so it stands s(6) above the key's top at 540, and it is pushed in
    // to end s(4) before the right edge.
    EXPECT_EQ(out.calls,
              (std::vector<std::string>{
                  "fillRound 154 497 498 536 6 #000000 #000000",
                  "fillRound 152 495 496 534 6 #2B2B2B #5A5A5A",
                  "drawText Sonucu gösterir 160 495 488 519 Segoe UI|-11|400 #FFFFFF 0x24",
                  "drawText (Enter) 160 510 488 534 Segoe UI|-11|400 #FFFFFF 0x24"}));
}

TEST_F(tooltipTest, EveryTooltipLiesInsideTheClientAreaAtEveryDpi) {
    for (double dpi : {96.0, 120.0, 144.0, 168.0, 192.0}) {
        for (int scale : {1, 2, 3}) {
            start("", dpi);
            const int W = a->clientWidth(), H = a->clientHeight();
            for (const tipEntry& e : tipTexts()) {
                recordingSurface out;
                out.widthScale = scale;
                cache = paintCache();
                useDpi(cache, out, dpi);
                const tipLayout t = layTip(viewOf(*a), cache, out, button(e.ID), W, H);
                const std::string what = std::string(e.ID) + " at " + std::to_string(dpi) +
                                         " dpi, scale " + std::to_string(scale);
                ASSERT_FALSE(t.lines.empty()) << what;
                // Every word of the text is on a line, in order.
                std::string joined;
                for (const std::string& line : t.lines)
                    joined += (joined.empty() ? "" : " ") + line;
                EXPECT_EQ(joined, e.Text) << what;
                // Shadow included, the box lies within s(4) of every edge.
                EXPECT_GE(t.box.L, a->s(4)) << what;
                EXPECT_GE(t.box.T, a->s(4)) << what;
                EXPECT_LE(t.box.R, W - a->s(4)) << what;
                EXPECT_LE(t.box.B, H - a->s(4)) << what;
                for (const std::string& line : t.lines)
                    EXPECT_LE(out.textWidth(line, tipFont(cache, out)) + a->s(16),
                              t.box.R - t.box.L)
                        << what;
                EXPECT_EQ(t.box.B - t.box.T,
                          a->s(24) + static_cast<int>(t.lines.size() - 1) * a->s(15))
                    << what;
            }
        }
    }
}

}  // namespace
}  // namespace kalvora
