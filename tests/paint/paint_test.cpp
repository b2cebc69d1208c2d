// Painting a frame onto the recording surface: where the panel, display, number, status and rate
// lines land at each dpi, the background of each kind of theme, the indicators and the tape,
// the number in each display font, the keys by kind, state, relief and corner style, the gear
// and corner marks, and the placement of the tooltip. The fake measures text as half the em
// height per character.
#include "paint/paint.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "paint/text_colors.h"
#include "tests/paint/fake_surface.h"
#include "tests/paint/paint_fixture.h"
#include "version.h"

namespace kalvora {
namespace {

class paintTest : public paintShell {
  protected:
    // Font handles are positions in this surface's own font list, so a recorded font name is right
    // only if the font was made on the surface it is used on.
    recordingSurface out;

    void startWith(const std::string& themeName, double dpi = 96) {
        start("", dpi);
        a->looks.theme = themeIndex(themeName);
        ASSERT_GE(a->looks.theme, 0) << themeName;
    }
    const theme& t() const { return themes()[a->looks.theme]; }
    void frame() {
        out = recordingSurface();
        paint(viewOf(*a), cache, out, a->clientWidth(), a->clientHeight());
    }
    std::string hex(colorref c) const { return hexText(c); }
    std::string box(const rect& r, int dy = 0) const {
        return std::to_string(r.L) + " " + std::to_string(r.T + dy) + " " + std::to_string(r.R) +
               " " + std::to_string(r.B + dy);
    }
    const rect& rc(const std::string& id) const { return a->btnList[button(id)].rc; }
    // The calls that paint one button.
    std::vector<std::string> keyCalls(const std::string& id) {
        out = recordingSurface();
        drawButton(viewOf(*a), cache, out, button(id));
        return out.calls;
    }
    // The label of a button, as drawn.
    std::string labelCall(const std::string& id) {
        for (const std::string& c : keyCalls(id))
            if (c.rfind("drawText " + a->btnList[button(id)].Label + " ", 0) == 0) return c;
        return "";
    }
};

TEST_F(paintTest, PanelDisplayAndLinesAtEachDpi) {
    struct Case {
        double dpi;
        const char *panel, *bezel, *face, *number, *status, *rate, *title;
    };
    const Case cases[] = {
        {96, "8 8 492 212 18", "18 66 482 200 10", "26 74 474 192 6", "36 98 462 168 Arial|-50",
         "36 170 464 189", "18 212 482 232", "22 18 186 38 Segoe UI|-15|800"},
        {120, "10 10 615 265 23", "23 83 603 250 13", "33 93 593 240 8", "46 123 578 210 Arial|-63",
         "46 212 580 236", "23 265 603 290", "28 23 233 48 Segoe UI|-19|800"},
        {144, "12 12 738 318 27", "27 99 723 300 15", "39 111 711 288 9",
         "54 147 693 252 Arial|-75", "54 255 696 283", "27 318 723 348",
         "33 27 279 57 Segoe UI|-23|800"},
    };
    for (const Case& c : cases) {
        startWith("Koyu gri", c.dpi);
        a->looks.font_ = displayFace::book;
        a->calc->Info = "Bilgi";
        a->refresher.setRateMsg("Kur");
        frame();
        const std::string W = std::to_string(a->clientWidth()),
                          H = std::to_string(a->clientHeight());
        const std::vector<std::string> expected = {
            "setTransparentText",
            "fillRect 0 0 " + W + " " + H + " " + hex(t().Body),
            "fillRound " + std::string(c.panel) + " " + hex(t().Header) + " " + hex(t().Header),
            "drawText KALVORA " + std::string(c.title) + " " + hex(t().HeaderText) + " 0x24",
        };
        ASSERT_GE(out.calls.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(out.calls.begin(), out.calls.begin() + 4), expected);
        auto has = [&](const std::string& prefix) {
            return std::any_of(out.calls.begin(), out.calls.end(),
                               [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        };
        EXPECT_TRUE(has("drawText 20 BASAMAK · DÖVİZ · v" KALVORA_SERIES " ")) << c.dpi;
        EXPECT_TRUE(has("fillRound " + std::string(c.bezel) + " " + hex(t().LcdFrame) + " " +
                        hex(t().LcdFrame)))
            << c.dpi;
        EXPECT_TRUE(has("fillRound " + std::string(c.face) + " " + hex(t().LcdBg) + " " +
                        hex(shade(t().LcdBg, -0.2))))
            << c.dpi;
        EXPECT_TRUE(
            has("drawText 0 " + std::string(c.number) + "|400 " + hex(t().LcdText) + " 0x26"))
            << c.dpi;
        EXPECT_TRUE(has("drawText Bilgi " + std::string(c.status) + " Segoe UI|-" +
                        std::to_string(a->s(11)) + "|600 " + hex(shade(t().LcdText, 0.2)) +
                        " 0x8024"))
            << c.dpi;
        EXPECT_TRUE(has("drawText Kur " + std::string(c.rate) + " Segoe UI|-" +
                        std::to_string(a->s(11)) + "|600 " + hex(t().Strip) + " 0x8025"))
            << c.dpi;
    }
}

TEST_F(paintTest, BackgroundByKindOfTheme) {
    struct Case {
        const char* theme;
        std::vector<std::string> (*calls)(const kalvora::theme&, const std::string& bitmap);
    };
    // Flat: a fill and a flat panel. Gradient and radial: the background, a gradient panel and
    // the gloss line; the radial one is drawn into the background bitmap and copied from there.
    // (Pattern and scene pictures: patterns_test.cpp.)
    const Case cases[] = {
        {"Koyu gri",
         [](const kalvora::theme& t, const std::string&) {
             return std::vector<std::string>{
                 "fillRect 0 0 500 614 " + hexText(t.Body),
                 "fillRound 8 8 492 212 18 " + hexText(t.Header) + " " + hexText(t.Header)};
         }},
        {"Açık mavi",
         [](const kalvora::theme& t, const std::string&) {
             return std::vector<std::string>{"gradRound -1 -1 501 615 0 " + hexText(t.Body) + " " +
                                                 hexText(t.Body2) + " " + hexText(t.Body2),
                                             "gradRound 8 8 492 212 18 " + hexText(t.Header) + " " +
                                                 hexText(t.Header2) + " " +
                                                 hexText(shade(t.Header2, -0.3)),
                                             "line 22 9 478 9 " + hexText(shade(t.Header, 0.25))};
         }},
        {"Deniz mavisi",
         [](const kalvora::theme& t, const std::string& bitmap) {
             return std::vector<std::string>{
                 "compatibleBitmap 500 614 " + bitmap,
                 "drawIntoBitmap " + bitmap,
                 "radialGradient 0 0 500 614 " + hexText(t.Body2) + " " + hexText(t.Body),
                 "drawIntoBitmap end",
                 "blit " + bitmap + " 0 0 500 614",
                 "gradRound 8 8 492 212 18 " + hexText(t.Header) + " " + hexText(t.Header2) + " " +
                     hexText(shade(t.Header2, -0.3)),
                 "line 22 9 478 9 " + hexText(shade(t.Header, 0.25))};
         }},
    };
    for (const Case& c : cases) {
        startWith(c.theme);
        frame();
        const std::vector<std::string> want = c.calls(t(), std::to_string(cache.patBmp));
        ASSERT_GT(out.calls.size(), want.size() + 1);
        EXPECT_EQ(std::vector<std::string>(out.calls.begin() + 1,
                                           out.calls.begin() + 1 + static_cast<long>(want.size())),
                  want)
            << c.theme;
        EXPECT_EQ(out.calls[1 + want.size()].rfind("drawText KALVORA", 0), 0u) << c.theme;
    }
}

TEST_F(paintTest, RateLineGetsAPillOnlyOnPatterns) {
    for (const char* name : {"Zebra", "Açık mavi"}) {
        startWith(name);
        a->refresher.setRateMsg("USD 34,12");  // 9 characters of 5.5 pixels: 49 wide
        frame();
        const std::string pill =
            "fillRound 214 214 286 232 10 " + hex(t().Header2) + " " + hex(t().Header2);
        const bool found = std::find(out.calls.begin(), out.calls.end(), pill) != out.calls.end();
        EXPECT_EQ(found, t().Pattern != themePattern::none) << name;
    }
}

TEST_F(paintTest, ARateLineTooWideShrinksToNineBeforeItEndsInAnEllipsis) {
    // The line is 464 pixels wide at 96 dpi. At half the em per character, 84 characters fit at
    // 11 (462), 92 at 10 (460), 103 at 9 (463); beyond, the line is drawn at 9 with an ellipsis.
    struct Case {
        int chars, size;
    };
    for (const Case& c :
         {Case{84, 11}, Case{85, 10}, Case{92, 10}, Case{93, 9}, Case{103, 9}, Case{104, 9}}) {
        for (const char* name : {"Koyu gri", "Zebra"}) {
            startWith(name);
            const std::string msg(static_cast<std::size_t>(c.chars), 'x');
            a->refresher.setRateMsg(msg);
            frame();
            const auto line = out.only("drawText " + msg + " ");
            ASSERT_EQ(line.size(), 1u) << c.chars;
            EXPECT_EQ(line[0], "drawText " + msg + " 18 212 482 232 Segoe UI|-" +
                                   std::to_string(c.size) + "|600 " + hex(t().Strip) + " 0x8025")
                << c.chars;
            if (t().Pattern == themePattern::none) continue;
            // The pill follows the line as drawn: its width at that size and s(24).
            const int half = (c.chars * c.size / 2 + 24) / 2;
            const std::string pill = "fillRound " + std::to_string(250 - half) + " 214 " +
                                     std::to_string(250 + half) + " 232 10 " + hex(t().Header2) +
                                     " " + hex(t().Header2);
            EXPECT_NE(std::find(out.calls.begin(), out.calls.end(), pill), out.calls.end())
                << c.chars << " " << pill;
        }
    }
}

TEST_F(paintTest, IndicatorsShiftTheTape) {
    // The tape starts at 60 plus the width of the indicator text. "M   GT   E" is 10 characters,
    // so 60 pixels, and the tape starts at 120. A null shown means that no indicator is drawn, and
    // an error appears as E whatever its text.
    struct Case {
        int mem, gt;
        const char* err;
        const char* shown;
        int tapeLeft;
    };
    // The indicator font is 12 pixels: 6 per character.
    const Case cases[] = {
        {0, 0, "", nullptr, 60},
        {5, 0, "", "M", 66},
        {0, 7, "", "GT", 72},
        {5, 7, "x", "M   GT   E", 120},
    };
    for (const Case& c : cases) {
        startWith("Koyu gri");
        a->calc->Mem = c.mem;
        a->calc->GT = c.gt;
        a->calc->Err = c.err;
        a->calc->tape = "12 + 3";
        frame();
        const auto texts = out.only("drawText");
        // Only the left edge moves. The right edge stays at 464, so a wider indicator leaves the
        // tape less room.
        const std::string tapeCall = "drawText 12 + 3 " + std::to_string(c.tapeLeft) +
                                     " 76 464 98 Segoe UI|-13|600 " + hex(t().LcdText) + " 0x26";
        EXPECT_NE(std::find(texts.begin(), texts.end(), tapeCall), texts.end()) << c.tapeLeft;
        // Matches place and font but not the text, so the case without indicators shows that
        // nothing at all is drawn there.
        const bool indicator = std::any_of(texts.begin(), texts.end(), [&](const std::string& s) {
            return s.find(" 36 78 474 96 Segoe UI|-12|700") != std::string::npos;
        });
        EXPECT_EQ(indicator, c.shown != nullptr);
        if (c.shown) {
            const std::string shown = "drawText " + std::string(c.shown) +
                                      " 36 78 474 96 Segoe UI|-12|700 " + hex(t().LcdText) +
                                      " 0x24";
            EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end());
        }
    }
}

TEST_F(paintTest, FixedDecimalsFollowTheIndicatorsAndTheDefaultsPaintNothingMore) {
    struct Case {
        decimalMode mode;
        roundingMode rounding;
        int mem;
        const char* err;
        const char* shown;
        int tapeLeft;
    };
    const Case cases[] = {
        {decimalMode::two, roundingMode::down, 5, "", "M   2↓", 96},
        {decimalMode::four, roundingMode::half, 0, "", "4", 66},
        {decimalMode::kurus, roundingMode::up, 0, "x", "E   A↑", 96},
    };
    for (const Case& c : cases) {
        startWith("Koyu gri");
        a->calc->Decimals = c.mode;
        a->calc->Rounding = c.rounding;
        a->calc->Mem = c.mem;
        a->calc->Err = c.err;
        a->calc->tape = "12 + 3";
        frame();
        const auto texts = out.only("drawText");
        const std::string shown = "drawText " + std::string(c.shown) +
                                  " 36 78 474 96 Segoe UI|-12|700 " + hex(t().LcdText) + " 0x24";
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << c.shown;
        const std::string tapeCall = "drawText 12 + 3 " + std::to_string(c.tapeLeft) +
                                     " 76 464 98 Segoe UI|-13|600 " + hex(t().LcdText) + " 0x26";
        EXPECT_NE(std::find(texts.begin(), texts.end(), tapeCall), texts.end()) << c.shown;
    }

    // With automatic decimals neither the rounding switch nor the KDV rate shows: the frame is
    // call for call the one of a calculator that never had them changed, with or without
    // indicators.
    for (int indicators = 0; indicators < 2; ++indicators) {
        startWith("Koyu gri");
        auto prepare = [&] {
            a->calc->Mem = indicators;
            a->calc->GT = indicators * 2;
            a->calc->tape = "12 + 3";
            a->calc->cur = Rat(5) / 2;
        };
        prepare();
        frame();
        const std::vector<std::string> defaults = out.calls;
        startWith("Koyu gri");
        prepare();
        a->calc->Rounding = roundingMode::down;
        a->calc->Kdv = 10;
        frame();
        EXPECT_EQ(out.calls, defaults) << indicators;
    }
}

TEST_F(paintTest, ALongTapeKeepsItsRightEndAfterAnEllipsis) {
    startWith("Koyu gri");
    std::string tape;
    for (int i = 0; i < 25; ++i)
        tape += "9 − ";  // 100 characters, "−" being three bytes
    a->calc->tape = tape;
    frame();
    // The box is 404 pixels at 6.5 per character: "…" and the last 61 characters fit.
    std::string kept = "… ";
    // 62 characters take 62 × 13 / 2 = 403 of the 404 pixels, and one more would take 409. After
    // the "…" come the space that ended an earlier group and 15 whole groups of four, which makes
    // the 61 characters kept.
    for (int i = 0; i < 15; ++i)
        kept += "9 − ";
    // The minus sign is three bytes but measures as one character, so a fit that counted or cut by
    // bytes would give another text and find no match here.
    const auto texts = out.only("drawText " + kept + " 60 76 464 98 ");
    EXPECT_EQ(texts.size(), 1u);
}

TEST_F(paintTest, NumberInEachDisplayFont) {
    struct Case {
        displayFace font;
        const char* keys;
        int widthScale;
        const char* drawn;  // the number's text call, or nullptr for seven segments
    };
    // The box is 426 wide; 26 characters at s pixels take 13 s.
    const Case cases[] = {
        {displayFace::book, "0", 1, "drawText 0 36 98 462 168 Arial|-50|400"},
        {displayFace::handwriting, "0", 1, "drawText 0 36 98 462 168 Segoe Script|-58|400"},
        {displayFace::book, "12345678901234567890", 1,
         "drawText 12.345.678.901.234.567.890 36 98 462 168 Arial|-32|400"},
        {displayFace::handwriting, "12345678901234567890", 1,
         "drawText 12.345.678.901.234.567.890 36 98 462 168 Segoe Script|-32|400"},
        // Still too wide at 18: drawn at 16 anyway.
        {displayFace::book, "12345678901234567890", 10,
         "drawText 12.345.678.901.234.567.890 36 98 462 168 Arial|-16|400"},
        {displayFace::segments, "12345678901234567890", 1, nullptr},
    };
    for (const Case& c : cases) {
        startWith("Koyu gri");
        a->looks.font_ = c.font;
        a->looks.useHandFace("Segoe Script");
        type(c.keys);
        out = recordingSurface();
        out.widthScale = c.widthScale;
        paint(viewOf(*a), cache, out, 500, 614);
        const auto number = out.only("drawText " + display() + " 36 98 462 168 ");
        if (c.drawn) {
            ASSERT_EQ(number.size(), 1u) << c.keys;
            EXPECT_EQ(number[0], std::string(c.drawn) + " " + hex(t().LcdText) + " 0x26");
        } else {
            EXPECT_TRUE(number.empty());
            // Seven segments: 20 cells of lit segments over 21 unlit ones, nothing else lit.
            const auto lit = std::count_if(out.polys.begin(), out.polys.end(),
                                           [&](const auto& p) { return p.color == t().LcdText; });
            const auto unlit = std::count_if(
                out.polys.begin(), out.polys.end(),
                [&](const auto& p) { return p.color == mix(t().LcdBg, t().LcdText, 0.054); });
            EXPECT_EQ(unlit, 141);
            EXPECT_GT(lit, 20 + 5);  // 20 digits and 6 points at the least
        }
    }
}

TEST_F(paintTest, KeyColoursByKind) {
    startWith("Açık mavi");
    const theme& th = t();
    struct Case {
        keyKind kind;
        colorref face, label;
    };
    // Codes beyond the kinds are painted as operators.
    const Case cases[] = {{keyKind::digit, th.Num, th.NumText},
                          {keyKind::operation, th.Op, th.OpText},
                          {keyKind::function, th.Mem, th.MemText},
                          {keyKind::clear, th.Orange, th.OrangeText},
                          {keyKind::currency, th.Cur, th.CurText},
                          {keyKind::header, th.HeaderBtn, th.HeaderBtnText},
                          {static_cast<keyKind>(6), th.Op, th.OpText},
                          {static_cast<keyKind>(-1), th.Op, th.OpText}};
    for (const Case& c : cases) {
        EXPECT_EQ(keyColors(viewOf(*a), c.kind).face, c.face) << code(c.kind);
        EXPECT_EQ(keyColors(viewOf(*a), c.kind).label, c.label) << code(c.kind);
    }
}

TEST_F(paintTest, LabelSizeAndWeightByKindAndIdentifier) {
    // Kind 0, 1 and 3 labels are 24/600, kind 2 16/600, kind 4 14/700, kind 5 11/700; "000",
    // "mu", "ac" and "sign" are 20 in their kind's weight; "*", "+", "-", "/" and "=" 34/600.
    // "settings" shows no label, only its gear.
    struct Case {
        const char* id;
        int size, weight;
    };
    const Case cases[] = {
        {"help", 11, 700},    {"theme", 11, 700}, {"buttons", 11, 700}, {"font", 11, 700},
        {"refresh", 11, 700}, {"cur0", 14, 700},  {"cur1", 14, 700},    {"cur2", 14, 700},
        {"cur3", 14, 700},    {"cur4", 14, 700},  {"cur5", 14, 700},    {"mc", 16, 600},
        {"mr", 16, 600},      {"m-", 16, 600},    {"m+", 16, 600},      {"sqrt", 16, 600},
        {"avg", 16, 600},     {"gt", 16, 600},    {"sign", 20, 600},    {"7", 24, 600},
        {"8", 24, 600},       {"9", 24, 600},     {"mu", 20, 600},      {"%", 24, 600},
        {"back", 24, 600},    {"4", 24, 600},     {"5", 24, 600},       {"6", 24, 600},
        {"*", 34, 600},       {"/", 34, 600},     {"c", 24, 600},       {"1", 24, 600},
        {"2", 24, 600},       {"3", 24, 600},     {"+", 34, 600},       {"-", 34, 600},
        {"ac", 20, 600},      {"0", 24, 600},     {"000", 20, 600},     {".", 24, 600},
        {"=", 34, 600},
    };
    // One frame, so that each font is made on the surface that records its use.
    startWith("Koyu gri");
    a->looks.depth = keyRelief::flat;
    frame();
    ASSERT_EQ(std::size(cases) + 1, a->btnList.size());
    for (const Case& c : cases) {
        const kalvora::button& b = a->btnList[button(c.id)];
        const std::string want = "drawText " + b.Label + " " + box(b.rc) + " Segoe UI Semibold|-" +
                                 std::to_string(c.size) + "|" + std::to_string(c.weight) + " ";
        EXPECT_TRUE(std::any_of(out.calls.begin(), out.calls.end(), [&](const std::string& s) {
            return s.rfind(want, 0) == 0;
        })) << c.id;
    }
}

TEST_F(paintTest, FaceColourByStateInTwoD) {
    struct Case {
        const char* theme;
        bool hover, pressed, flash;
        colorref (*face)(colorref);
    };
    const Case cases[] = {
        {"Koyu gri", false, false, false, [](colorref g) { return g; }},
        {"Koyu gri", true, false, false, [](colorref g) { return shade(g, 0.08); }},
        {"Beyaz", true, false, false, [](colorref g) { return shade(g, -0.06); }},  // white key
        {"Koyu gri", true, true, false, [](colorref g) { return shade(shade(g, -0.12), -0.06); }},
        // Pressed but the pointer moved off: up again.
        {"Koyu gri", false, true, false, [](colorref g) { return g; }},
        {"Koyu gri", false, false, true, [](colorref g) { return shade(shade(g, -0.12), -0.06); }},
        {"Koyu gri", true, false, true, [](colorref g) { return shade(shade(g, -0.12), -0.06); }},
    };
    for (const Case& c : cases) {
        startWith(c.theme);
        a->looks.depth = keyRelief::flat;
        const int seven = button("7");
        a->pointer.hover = c.hover ? seven : -1;
        a->pointer.pressed = c.pressed ? seven : -1;
        a->pointer.flash = c.flash ? seven : -1;
        const colorref g = c.face(t().Num);
        const auto calls = keyCalls("7");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], "fillRound 97 336 166 392 12 " + hex(g) + " " + hex(shade(g, -0.12)))
            << c.theme << c.hover << c.pressed << c.flash;
        // The label stays put in 2D.
        EXPECT_NE(labelCall("7").find(" 97 336 166 392 "), std::string::npos);
    }
}

TEST_F(paintTest, RaisedAndNormalKeyFaces) {
    startWith("Koyu gri");
    const colorref g = t().Num;
    a->looks.depth = keyRelief::raised;
    const colorref top = shade(g, 0.04);
    const colorref m = mix(t().Shadow, t().Body, 0.35);
    EXPECT_EQ(keyCalls("7"),
              (std::vector<std::string>{
                  "fillRound 98 344 167 400 12 " + hex(m) + " " + hex(m),
                  "fillRound 97 342 166 398 12 " + hex(shade(g, -0.42)) + " " + hex(shade(g, -0.5)),
                  "gradRound 97 336 166 392 12 " + hex(top) + " " + hex(shade(g, -0.22)) + " " +
                      hex(shade(g, -0.45)),
                  "line 105 338 158 338 " + hex(shade(top, 0.7)),
                  // White does not stand out from this face: the label takes a shade that does.
                  "drawText 7 97 336 166 392 Segoe UI Semibold|-24|600 " +
                      hex(keyLabelColor(g, t().NumText, a->btnList[button("7")], t().Grad,
                                        keyRelief::raised)) +
                      " 0x25"}));

    // Normal relief on a gradient theme: a shadow under a gradient face with its highlight.
    startWith("Açık mavi");
    a->looks.depth = keyRelief::normal;
    const colorref n = t().Num;
    EXPECT_EQ(
        keyCalls("7"),
        (std::vector<std::string>{
            "fillRound 97 339 166 395 12 " + hex(t().Shadow) + " " + hex(t().Shadow),
            "gradRound 97 336 166 392 12 " + hex(n) + " " + hex(shade(n, -0.16)) + " " +
                hex(shade(n, -0.35)),
            "line 103 338 160 338 " + hex(shade(n, 0.6)),
            "drawText 7 97 336 166 392 Segoe UI Semibold|-24|600 " + hex(t().NumText) + " 0x25"}));
}

TEST_F(paintTest, APressedKeySinksByRelief) {
    struct Case {
        keyRelief depth;
        int keyDrop;
    };
    for (const Case& c :
         {Case{keyRelief::flat, 0}, Case{keyRelief::raised, 4}, Case{keyRelief::normal, 2}}) {
        startWith("Koyu gri", 120);
        a->looks.depth = c.depth;
        for (const char* id : {"7", "theme"}) {
            a->pointer.hover = a->pointer.pressed = button(id);
            const int drop = std::string(id) == "theme" ? 0 : a->s(c.keyDrop);
            EXPECT_NE(labelCall(id).find(" " + box(rc(id), drop) + " "), std::string::npos)
                << "depth " << code(c.depth) << " " << id;
        }
    }
    // Sunk in 3D: a thin plinth and no highlight.
    startWith("Koyu gri");
    a->looks.depth = keyRelief::raised;
    a->pointer.hover = a->pointer.pressed = button("7");
    const auto calls = keyCalls("7");
    EXPECT_EQ(calls.at(1).rfind("fillRound 97 342 166 398 ", 0), 0u);  // side at T + s(4) + s(2)
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                             [](const std::string& s) { return s.rfind("line", 0) == 0; }));
}

TEST_F(paintTest, CornersBySharpOrRoundedStyle) {
    struct Case {
        keyStyle style;
        double dpi;
        int key, header;
    };
    for (const Case& c : {Case{keyStyle::sharp, 96, 0, 0}, Case{keyStyle::rounded, 96, 12, 10},
                          Case{keyStyle::rounded, 120, 15, 13}}) {
        for (keyRelief depth : {keyRelief::flat, keyRelief::raised, keyRelief::normal}) {
            startWith("Açık mavi", c.dpi);
            a->looks.btnStyle = c.style;
            a->looks.depth = depth;
            for (const char* id : {"7", "cur0", "theme", "settings"}) {
                const int want = a->btnList[button(id)].Kind == keyKind::header ? c.header : c.key;
                for (const std::string& call : keyCalls(id)) {
                    if (call.rfind("fillRound", 0) != 0 && call.rfind("gradRound", 0) != 0)
                        continue;
                    std::istringstream in(call);
                    std::string op;
                    int l, t, r, b, corner;
                    in >> op >> l >> t >> r >> b >> corner;
                    EXPECT_EQ(corner, want)
                        << id << " style " << code(c.style) << " depth " << code(depth);
                }
            }
        }
    }
}

TEST_F(paintTest, GearOnSettingsAndCornerMarks) {
    startWith("Açık mavi");
    a->looks.depth = keyRelief::normal;
    keyCalls("settings");
    // The gear: 32 vertices between radius 6 and 8 around the centre of the settings face, then
    // a 14-vertex hole of radius 3.
    const rect& r = rc("settings");
    const double cx = (r.L + r.R) / 2.0, cy = (r.T + r.B) / 2.0;
    auto gear = std::find_if(out.polys.begin(), out.polys.end(),
                             [](const auto& p) { return p.ptsF.size() == 32; });
    ASSERT_NE(gear, out.polys.end());
    const colorref gearColor = gear->color;
    double rMin = 99, rMax = 0;
    for (const pointF& q : gear->ptsF) {
        const double d = std::hypot(q.X - cx, q.Y - cy);
        rMin = std::min(rMin, d);
        rMax = std::max(rMax, d);
    }
    EXPECT_NEAR(rMin, 6, 1e-4);
    EXPECT_NEAR(rMax, 8, 1e-4);
    const auto& hole = *(gear + 1);
    EXPECT_EQ(hole.ptsF.size(), 14u);
    const colorref g = t().HeaderBtn;
    EXPECT_EQ(hole.color, mix(g, shade(g, -0.16), 0.5));

    // Only the gear: no label, no corner mark.
    EXPECT_TRUE(out.only("drawText").empty());
    // The gear is in the header buttons' label colour (white does not stand out from Açık
    // mavi's header buttons; their labels take a shade that does).
    keyCalls("theme");
    const auto theme = out.only("drawText TEMA ");
    ASSERT_EQ(theme.size(), 1u);
    EXPECT_NE(theme[0].find(" " + hex(gearColor) + " "), std::string::npos);
    EXPECT_NE(gearColor, t().HeaderBtnText);
    frame();
    const auto texts = out.only("drawText");
    // Header buttons carry no corner mark; "c" and "mc" do, in a shade decided by the number.
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(), [](const std::string& s) {
        return s.rfind("drawText F1 ", 0) == 0 || s.rfind("drawText F2 ", 0) == 0;
    }));
    // The mark takes the darker or the lighter shade of its label, whichever stands out from
    // the face. C's red label is below 0x808080 as a number, which puts the lighter shade first;
    // on the white face only the darker one stands out.
    const auto c = out.only("drawText C ");
    ASSERT_EQ(c.size(), 1u);
    const colorref red = rgbHex(std::stoul(c[0].substr(c[0].size() - 11, 6), nullptr, 16));
    EXPECT_LT(red, 0x808080u);
    EXPECT_NE(
        std::find(texts.begin(), texts.end(),
                  "drawText Del 18 513 81 526 Segoe UI|-9|600 " + hex(shade(red, -0.35)) + " 0x26"),
        texts.end());
    // Where the shade put first stands out, it stays: Kış's blue, above 0x808080, darker.
    startWith("Kış");
    a->looks.depth = keyRelief::flat;
    frame();
    EXPECT_EQ(out.only("drawText Enter "),
              std::vector<std::string>{"drawText Enter 413 581 476 594 Segoe UI|-9|600 " +
                                       hex(shade(t().OpText, -0.35)) + " 0x26"});
}

TEST_F(paintTest, TooltipPlacement) {
    struct Case {
        const char* id;
        const char* shadow;
        const char* box;
    };
    // At 5.5 pixels per character, "Belleği siler (Ctrl+L)" is 121 wide, the help text 181,
    // "Sonucu gösterir (Enter)" 126.
    const Case cases[] = {
        {"mc", "6 334 143 358", "4 332 141 356"},      // pushed right to s(4)
        {"help", "301 58 498 82", "299 56 496 80"},    // pushed left to end s(4) before the edge
        {"=", "356 512 498 536", "354 510 496 534"},   // no room below: above the button
        {"cur2", "94 290 335 314", "92 288 333 312"},  // centred below
    };
    for (const Case& c : cases) {
        startWith("Koyu gri");
        a->pointer.tip = button(c.id);
        frame();
        ASSERT_GE(out.calls.size(), 3u);
        const std::string text(tipText(c.id));
        EXPECT_EQ(std::vector<std::string>(out.calls.end() - 3, out.calls.end()),
                  (std::vector<std::string>{
                      "fillRound " + std::string(c.shadow) + " 6 #000000 #000000",
                      "fillRound " + std::string(c.box) + " 6 #2B2B2B #5A5A5A",
                      "drawText " + text + " " + c.box + " Segoe UI|-11|400 #FFFFFF 0x25"}))
            << c.id;
    }
    // The average's 98 characters (539 pixels) do not fit the 476 that the box leaves between
    // s(4) and W - s(4): two lines, broken at the last space that keeps the first within 476,
    // left-aligned inside the padding, the box one pitch of 15 taller and pushed in from the
    // right edge.
    startWith("Koyu gri");
    a->pointer.tip = button("avg");
    frame();
    ASSERT_GE(out.calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(out.calls.end() - 4, out.calls.end()),
              (std::vector<std::string>{
                  "fillRound 15 334 498 373 6 #000000 #000000",
                  "fillRound 13 332 496 371 6 #2B2B2B #5A5A5A",
                  "drawText Aritmetik ortalama: işlem satırındaki sayıların ortalamasını alır. "
                  "Örnek: 19 + 24 + 5 21 332 488 356 Segoe UI|-11|400 #FFFFFF 0x24",
                  "drawText ORT → 16 (O) 21 347 488 371 Segoe UI|-11|400 #FFFFFF 0x24"}));
    // A digit has no tooltip, and an index outside the table draws nothing.
    for (int tip : {button("7"), 42, -1}) {
        startWith("Koyu gri");
        a->pointer.tip = tip;
        frame();
        EXPECT_TRUE(std::none_of(out.calls.begin(), out.calls.end(), [](const std::string& s) {
            return s.find("#2B2B2B #5A5A5A") != std::string::npos;
        })) << tip;
    }
}

TEST_F(paintTest, EveryButtonIsPaintedInTableOrder) {
    startWith("Koyu gri");
    frame();
    // Where the next search starts. A button painted before its predecessor in the table lies
    // behind this point and is not found.
    std::size_t at = 0;
    for (const kalvora::button& b : a->btnList) {
        // "settings" has no label, so there is no text by which to place it in the order.
        if (b.Label.empty()) continue;
        const std::string prefix = "drawText " + b.Label + " " + box(b.rc) + " ";
        auto it = std::find_if(out.calls.begin() + static_cast<long>(at), out.calls.end(),
                               [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        ASSERT_NE(it, out.calls.end()) << b.ID;
        // The search resumes at the match itself, not after it. That is enough because the next
        // button has another rectangle and cannot match the same line.
        at = static_cast<std::size_t>(it - out.calls.begin());
    }
}

// High contrast: whatever the theme and relief, only the system's seven colours, nothing but flat
// fills, and every key framed in its label colour.
TEST_F(paintTest, HighContrastPaintsFlatInTheSystemColoursOnly) {
    const systemColors c = {rgbHex(0x000001), rgbHex(0xFFFF02), rgbHex(0x202003), rgbHex(0x00FF04),
                            rgbHex(0x1AEB05), rgbHex(0x000006), rgbHex(0x3FF207)};
    const std::set<std::string> allowed = {
        hex(c.window),    hex(c.windowText),    hex(c.buttonFace), hex(c.buttonText),
        hex(c.highlight), hex(c.highlightText), hex(c.grayText)};
    for (const char* name : {"Gece", "Askerî kamuflaj", "Deniz mavisi", "Açık mavi", "Koyu gri"}) {
        for (keyRelief relief : {keyRelief::flat, keyRelief::raised, keyRelief::normal}) {
            startWith(name);
            sys.contrast = {true, c};
            a->onSystemColors();
            a->looks.depth = relief;
            type("12+3");
            a->activate("m+", false);
            a->pointer.hover = button("5");
            a->pointer.flash = button("9");
            a->pointer.tip = button("m+");
            a->refresher.setRateMsg("USD 34,1234");
            frame();
            const std::string what = std::string(name) + " relief " + std::to_string(code(relief));
            for (const std::string& call : out.calls) {
                EXPECT_NE(call.rfind("gradRound", 0), 0u) << what << ": " << call;
                EXPECT_NE(call.rfind("radialGradient", 0), 0u) << what << ": " << call;
                EXPECT_NE(call.rfind("blit", 0), 0u) << what << ": " << call;
                EXPECT_NE(call.rfind("line", 0), 0u) << what << ": " << call;
                for (std::size_t at = call.find(" #"); at != std::string::npos;
                     at = call.find(" #", at + 1))
                    EXPECT_EQ(allowed.count(call.substr(at + 1, 7)), 1u) << what << ": " << call;
            }
            for (const auto& p : out.polys)
                EXPECT_EQ(allowed.count(hex(p.color)), 1u) << what;
            // Every key: its face where the table puts it, framed in the label colour.
            for (std::size_t i = 0; i < a->btnList.size(); ++i) {
                const int k = static_cast<int>(i);
                const bool lit = k == a->pointer.hover || k == a->pointer.flash;
                const std::string face =
                    "fillRound " + box(a->btnList[i].rc) + " " +
                    std::to_string(a->s(a->btnList[i].Kind == keyKind::header ? 10 : 12)) + " " +
                    hex(lit ? c.highlight : c.buttonFace) + " " +
                    hex(lit ? c.highlightText : c.buttonText);
                EXPECT_EQ(std::count(out.calls.begin(), out.calls.end(), face), 1)
                    << what << ": " << face;
            }
            // The texts: the tape, the rate line and the tooltip in the window text colour, a
            // key's label in the button text colour.
            auto drawn = [&](const std::string& text, colorref colour) {
                const std::string head = "drawText " + text + " ";
                return std::any_of(out.calls.begin(), out.calls.end(), [&](const std::string& s) {
                    return s.rfind(head, 0) == 0 && s.find(" " + hex(colour) + " ") != s.npos;
                });
            };
            EXPECT_TRUE(drawn(a->calc->Tape(), c.windowText)) << what;
            EXPECT_TRUE(drawn("USD 34,1234", c.windowText)) << what;
            EXPECT_TRUE(drawn("Ekrandaki sayıyı belleğe ekler (Ctrl+P)", c.windowText)) << what;
            EXPECT_TRUE(drawn("7", c.buttonText)) << what;
        }
    }
}

}  // namespace
}  // namespace kalvora
