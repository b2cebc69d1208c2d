// The tape's fit with the real GDI measure (GetTextExtentPoint32W in the fonts the frame uses, as
// Wine substitutes them), held against the frame's rule carried out pass by pass with
// the same measure: short tapes at every width, multi-byte "→", "×", "−", widths where the rule
// stops at one character, and a tape of several thousand characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paint/tape.h"
#include "tests/paint/literal_tape.h"
#include "tests/win/canvas.h"
#include "win/surface_gdi.h"

namespace kalvora {
namespace {

TEST(TapeFitUnderGdi, EqualsThePassByPassRule) {
    canvas c(8, 8);
    gdiSurface dc(c.dc);
    // The tape font at 96 and at 144 dpi, and a face of other widths.
    const handle fonts[] = {dc.createFont("Segoe UI", -13, 600),
                            dc.createFont("Segoe UI", -20, 600), dc.createFont("Arial", -17, 400)};
    const std::vector<std::string> shortTapes = {
        "",
        "5",
        "\xE2\x86\x92",
        "12",
        "12 + 7 =",
        "2 + 3 \xC3\x97 4 =",
        "5 \xE2\x88\x92 8 =",
        "100 USD\xE2\x86\x92TL \xC3\x97 34,1234 =",
        "ORT(19 + 24 \xE2\x88\x92 5) =",
        "\xE2\x88\x9A\xE2\x88\x9A"
        "2 + 1.000.000 \xC3\xB7 3 =",
        chain(30, " + "),
        chain(40, " \xE2\x88\x92 "),
        chain(25, " \xC3\x97\xE2\x86\x92 "),
    };
    for (handle f : fonts) {
        ASSERT_NE(f, 0u);
        for (const std::string& tape : shortTapes) {
            const int whole = dc.textWidth(tape, f);
            // Every width for the short ones; the chains every 13th pixel and their last ones.
            const int step = tape.size() < 40 ? 1 : 13;
            std::vector<int> widths;
            for (int w = -1; w <= whole + 1; w += step)
                widths.push_back(w);
            for (int w = whole - 20; w <= whole + 1; ++w)
                widths.push_back(w);
            for (int w : widths)
                ASSERT_EQ(fitTape(dc, tape, f, w), literalFit(dc, tape, f, w))
                    << tape << ", width " << w;
        }
    }
    for (handle f : fonts)
        dc.deleteObject(f);
}

TEST(TapeFitUnderGdi, SeveralThousandCharactersAndTheOneCharacterStop) {
    canvas c(8, 8);
    gdiSurface dc(c.dc);
    const handle f = dc.createFont("Segoe UI", -13, 600);
    ASSERT_NE(f, 0u);
    const std::string tape = chain(500, " \xE2\x88\x92 ");
    ASSERT_GT(codePoints(tape), 3500u);
    const int ellipsis = dc.textWidth("\xE2\x80\xA6", f);
    ASSERT_GT(ellipsis, 0);
    // The box of the tape at 96 dpi without indicators, and the widths around "…" alone.
    for (int w : {404, ellipsis - 1, ellipsis, ellipsis + 1})
        EXPECT_EQ(fitTape(dc, tape, f, w), literalFit(dc, tape, f, w)) << w;
    EXPECT_EQ(fitTape(dc, tape, f, ellipsis - 1), "\xE2\x80\xA6");
    EXPECT_EQ(fitTape(dc, "\xE2\x86\x92", f, 0), "\xE2\x86\x92");
    dc.deleteObject(f);
}

}  // namespace
}  // namespace kalvora
