// The tape's fit against the frame's rule carried out pass by pass: on a table of tapes (short,
// multi-byte "→", "×", "−", one beginning with a character wider than "…", stray bytes, several
// thousand characters) and of box widths (everything, nothing, around the ellipsis, every width
// for the short tapes), under a measure whose characters differ in width; and the measuring
// work, which must follow the part shown rather than the length of the tape.
#include "paint/tape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/paint/fake_surface.h"
#include "tests/paint/literal_tape.h"

namespace kalvora {
namespace {

// Advances that differ by character, as a proportional font's do; counts what it measures.
class proportionalSurface : public recordingSurface {
  public:
    long measured = 0;  // code points measured, summed over every call
    int calls = 0;
    int textWidth(std::string_view text, handle) override {
        ++calls;
        int w = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if ((c & 0xC0) == 0x80) continue;
            ++measured;
            if (text.compare(i, 3, "\xE2\x80\xA6") == 0)
                w += 11;  // …
            else if (text.compare(i, 3, "\xE2\x86\x92") == 0)
                w += 13;  // →
            else if (c >= 0x80)
                w += 8;  // ×, −, ş and the rest
            else if (c == ' ' || c == '.' || c == ',' || c == '(' || c == ')')
                w += 3;
            else if (c == '1')
                w += 5;
            else
                w += 7;
        }
        return w;
    }
};

struct tapeCase {
    std::string name, text;
};

std::vector<tapeCase> tapes() {
    return {
        {"empty", ""},
        {"one digit", "5"},
        {"one arrow", "\xE2\x86\x92"},
        {"two characters", "12"},
        {"ellipsis and one",
         "\xE2\x80\xA6"
         "1"},
        {"sum", "12 + 7 ="},
        {"product", "2 + 3 \xC3\x97 4 ="},
        {"difference", "5 \xE2\x88\x92 8 ="},
        {"conversion", "100 USD\xE2\x86\x92TL \xC3\x97 34,1234 ="},
        {"average", "ORT(19 + 24 \xE2\x88\x92 5) ="},
        // A first character wider than "…": dropping it alone would fit where the rule, which
        // takes two at a time, does not.
        {"begins wider than the ellipsis",
         "\xE2\x86\x92"
         "12 + 7 ="},
        {"two arrows and a digit",
         "\xE2\x86\x92\xE2\x86\x92"
         "5"},
        {"square root",
         "\xE2\x88\x9A\xE2\x88\x9A"
         "2"},
        {"stray bytes",
         "\x80\x80"
         "12 + \xC3 7 ="},
        {"31 characters", std::string(31, '8')},
        {"32 characters", std::string(32, '8')},
        {"33 characters", std::string(33, '8')},
        {"65 characters", std::string(65, '1')},
        {"30 terms", chain(30, " + ")},
        {"100 terms of minus", chain(100, " \xE2\x88\x92 ")},
        {"1000 terms", chain(1000, " + ")},
        {"700 terms of times and arrows", chain(700, " \xC3\x97\xE2\x86\x92 ")},
    };
}

TEST(FitTape, EqualsThePassByPassRuleOnEveryTapeAndWidth) {
    proportionalSurface dc;
    for (const tapeCase& c : tapes()) {
        const int whole = dc.textWidth(c.text, 0);
        std::vector<int> widths = {11, 404, whole - 1};
        // The pass-by-pass rule costs the square of a long tape: a few widths for those.
        if (c.text.size() < 2000)
            widths.insert(widths.end(),
                          {-5, 0, 1, 10, 12, 13, 24, 25, 100, 403, 405, 642, 1000, whole});
        // Every width for the shorter tapes: each stopping point of the rule is met.
        if (c.text.size() < 400)
            for (int w = 0; w <= whole + 1; ++w)
                widths.push_back(w);
        for (int w : widths)
            ASSERT_EQ(fitTape(dc, c.text, 0, w), literalFit(dc, c.text, 0, w))
                << c.name << ", width " << w;
    }
}

TEST(FitTape, SeveralThousandCharacters) {
    const std::string tape = chain(1000, " \xE2\x88\x92 ");
    ASSERT_GT(codePoints(tape), 7000u);
    proportionalSurface dc;
    const std::string fast = fitTape(dc, tape, 0, 404);
    EXPECT_EQ(fast, literalFit(dc, tape, 0, 404));
    // "…" and the right end: the last term and "=" are kept whole.
    EXPECT_EQ(fast.rfind("\xE2\x80\xA6", 0), 0u);
    EXPECT_EQ(fast.substr(fast.size() - 11), "37963 \xE2\x88\x92 =");
}

TEST(FitTape, OneCharacterIsTheRulesStop) {
    proportionalSurface dc;
    // Too narrow even for "…": the rule ends at "…" alone; a one-character tape stays as it is.
    EXPECT_EQ(fitTape(dc, "12 + 7 =", 0, 3), "\xE2\x80\xA6");
    EXPECT_EQ(fitTape(dc, chain(1000, " + "), 0, 10), "\xE2\x80\xA6");
    EXPECT_EQ(fitTape(dc, "\xE2\x86\x92", 0, 1), "\xE2\x86\x92");
    EXPECT_EQ(fitTape(dc, "12", 0, 0), "\xE2\x80\xA6");
    EXPECT_EQ(fitTape(dc, "", 0, -1), "");
}

TEST(FitTape, MeasuresWhatIsShownNotTheWholeTape) {
    // The work of the fit is bounded by the width, not the tape: a chain of 100 terms and one of
    // 10,000 are measured alike, in a few calls of a few right ends each.
    proportionalSurface small, large;
    fitTape(small, chain(100, " + "), 0, 404);
    fitTape(large, chain(10000, " + "), 0, 404);
    EXPECT_LE(large.calls, 10);
    EXPECT_LE(large.measured, 1000);
    EXPECT_LE(large.measured, small.measured + 64);
    // A tape that fits is measured once, whole.
    proportionalSurface fits;
    EXPECT_EQ(fitTape(fits, "12 + 7 =", 0, 404), "12 + 7 =");
    EXPECT_EQ(fits.calls, 1);
}

}  // namespace
}  // namespace kalvora
