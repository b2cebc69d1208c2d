// The roll window as painted into the recording surface: the paper, a heading where the day
// changes, each entry's time, tape and result with their boxes and flags, a negative result in
// red, the selection band of one entry and of the whole roll, only the rows in sight of a long
// roll, the system's colours in high contrast, the empty roll's note, and sizes that follow the
// dpi.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/contrast_ratio.h"
#include "core/keys.h"
#include "paint/roll_paint.h"
#include "tests/paint/fake_surface.h"

namespace kalvora {
namespace {

RollEntry entry(int year, int month, int day, int hour, int minute, const char* tape,
                const char* result) {
    return RollEntry{{year, month, day, hour, minute, 0}, tape, result, ""};
}

// Two days: a positive, a negative, an error and a conversion with a tape far too long for the
// window.
std::vector<RollEntry> smallRoll() {
    return {entry(2026, 12, 19, 14, 3, "12 + 7 =", "19"),
            entry(2026, 12, 19, 14, 5, "5 - 12 =", "-1.234,5"),
            entry(2026, 12, 20, 9, 0, "1 ÷ 0 =", "HATA"),
            entry(2026, 12, 20, 9, 30,
                  "1.234.567,89 + 2.345.678,9 + 3.456.789,01 + 4.567.890,12 + 5.678.901,23 =",
                  "17.283.827,15")};
}

constexpr unsigned single = textSingleLine;
constexpr unsigned right = textSingleLine | textRight;

struct frame {
    recordingSurface dc;
    paintCache cache;
    rollLayout layout;
    rollView view;
};

// The roll painted at dpi into a client of the roll window's first width, tall enough for all of
// it unless told.
void paintAt(frame& f, const std::vector<RollEntry>& entries, double dpi, int height = 0) {
    f.view.dpi = dpi;
    f.view.width = s(rollWidthUnits, dpi);
    // Laid out as the window lays it out, measured on the same surface.
    f.layout = layoutRoll(entries, dpi, rollTapeLines(f.cache, f.dc, dpi, f.view.width));
    f.view.height = height > 0 ? height : f.layout.contentHeight + s(20, dpi);
    paintRoll(entries, f.layout, f.view, f.cache, f.dc);
}

int fontHeight(const recordingSurface& dc, handle font) {
    return std::abs(dc.fonts.at(font - 1).height);
}
int fontWeight(const recordingSurface& dc, handle font) {
    return dc.fonts.at(font - 1).weight;
}

TEST(rollPaint, TheLookReachesTheNeededContrastAndPrintsNegativesInRed) {
    const rollColors c = rollLook(contrastMode{});
    EXPECT_GE(contrastRatio(c.ink, c.paper), kNormalTextContrast);
    EXPECT_GE(contrastRatio(c.faint, c.paper), kNormalTextContrast);
    EXPECT_GE(contrastRatio(c.negative, c.paper), kNormalTextContrast);
    EXPECT_GE(contrastRatio(c.selectionText, c.selection), kNormalTextContrast);
    // The band is seen against the paper, the grey is lighter than the ink, the paper is light.
    EXPECT_GE(contrastRatio(c.selection, c.paper), 3.0);
    EXPECT_GT(relativeLuminance(c.faint), relativeLuminance(c.ink));
    EXPECT_GT(relativeLuminance(c.paper), 0.85);
    EXPECT_GT(redOf(c.negative), 2 * greenOf(c.negative));
    EXPECT_GT(redOf(c.negative), 2 * blueOf(c.negative));
}

TEST(rollPaint, ASmallRollShowsItsDaysAndEntriesInTheirPlaces) {
    const rollColors c = rollLook(contrastMode{});
    frame f;
    f.view.selected = 2;
    const std::vector<RollEntry> roll = smallRoll();
    paintAt(f, roll, 96);
    const int W = f.view.width, H = f.view.height, margin = s(rollMarginUnits, 96);

    // What is drawn, in order: a heading above each day's first entry, then each entry's time,
    // tape and result; the selected error entry's texts on the band.
    struct drawn {
        const char* text;
        colorref color;
        unsigned flags;
    };
    const drawn expected[] = {
        {"19 Aralık 2026 Cumartesi", c.faint, single | textEndEllipsis},
        {"14:03", c.faint, single},
        {"12 + 7 =", c.ink, right},
        {"19", c.ink, right},
        {"14:05", c.faint, single},
        {"5 - 12 =", c.ink, right},
        {"-1.234,5", c.negative, right},
        {"20 Aralık 2026 Pazar", c.faint, single | textEndEllipsis},
        {"09:00", c.selectionText, single},
        {"1 ÷ 0 =", c.selectionText, right},
        {"HATA", c.selectionText, right},
        {"09:30", c.faint, single},
        // then the long tape's lines and its result: below
    };
    ASSERT_GT(f.dc.texts.size(), std::size(expected) + 2);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& t = f.dc.texts[i];
        if (expected[i].text) {
            EXPECT_EQ(t.text, expected[i].text) << i;
        }
        EXPECT_EQ(hexText(t.color), hexText(expected[i].color)) << t.text;
        EXPECT_EQ(t.flags, expected[i].flags) << t.text;
    }

    // The paper first, then each day's rule, then the one band over the selected entry's row.
    const std::vector<std::string> fills = f.dc.only("fillRect");
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0], "fillRect 0 0 " + std::to_string(W) + " " + std::to_string(H) + " " +
                            hexText(c.paper));
    const rect band = entryPlace(f.view, f.layout, 2);
    EXPECT_EQ(fills[3], "fillRect 0 " + std::to_string(band.T) + " " + std::to_string(W) + " " +
                            std::to_string(band.B) + " " + hexText(c.selection));

    // Each heading's rule lies under its text, inside the margins and its row, in the grey.
    for (std::size_t row : {std::size_t{0}, std::size_t{3}}) {
        const rollRow& r = f.layout.rows[row];
        ASSERT_TRUE(r.heading);
        const auto& heading = f.dc.texts[row == 0 ? 0 : 7];
        EXPECT_EQ(heading.l, margin);
        EXPECT_EQ(heading.r, W - margin);
        int l, t, rr, b;
        const std::string& rule = fills[row == 0 ? 1 : 2];
        ASSERT_EQ(std::sscanf(rule.c_str(), "fillRect %d %d %d %d", &l, &t, &rr, &b), 4) << rule;
        EXPECT_EQ(l, margin);
        EXPECT_EQ(rr, W - margin);
        EXPECT_GT(t, heading.t);
        EXPECT_GE(b - t, 1);
        EXPECT_LE(b - t, 2);
        EXPECT_LE(b, r.top + r.height);
        EXPECT_NE(rule.find(hexText(c.faint)), std::string::npos);
    }

    // Every entry: the time at the left margin as wide as it measures, the tape after it up to
    // the right margin, the result below them ending at the right margin and never narrower than
    // it measures, all inside the entry's row; the result bold and the largest, the time the
    // smallest.
    const std::size_t firstText[] = {1, 4, 8, 11};
    for (int e = 0; e < 4; ++e) {
        const auto& time = f.dc.texts[firstText[e]];
        const auto& tape = f.dc.texts[firstText[e] + 1];
        const auto& result = e < 3 ? f.dc.texts[firstText[e] + 2] : f.dc.texts.back();
        const rect row = entryPlace(f.view, f.layout, e);
        SCOPED_TRACE(roll[static_cast<std::size_t>(e)].Tape);
        EXPECT_EQ(time.l, margin);
        EXPECT_EQ(time.r - time.l, f.dc.textWidth(time.text, time.font));
        EXPECT_GT(tape.l, time.r);
        EXPECT_EQ(tape.r, W - margin);
        EXPECT_EQ(result.r, W - margin);
        EXPECT_LE(result.l, margin);
        EXPECT_GE(result.r - result.l, f.dc.textWidth(result.text, result.font));
        const auto& lastLine = e < 3 ? tape : f.dc.texts[f.dc.texts.size() - 2];
        EXPECT_GE(result.t, lastLine.t + fontHeight(f.dc, tape.font));
        for (const auto* t : {&time, &tape, &result}) {
            EXPECT_GE(t->t, row.T) << t->text;
            EXPECT_LE(t->b, row.B) << t->text;
            EXPECT_LT(t->t, t->b) << t->text;
        }
        EXPECT_EQ(fontWeight(f.dc, result.font), 700);
        EXPECT_EQ(fontWeight(f.dc, tape.font), 400);
        EXPECT_LT(fontHeight(f.dc, time.font), fontHeight(f.dc, tape.font));
        EXPECT_LT(fontHeight(f.dc, tape.font), fontHeight(f.dc, result.font));
    }
    // The long tape goes on over as many lines as it needs, each right-aligned at the margin
    // and within its box, broken at the spaces before its operators: together they are the tape
    // whole, every amount in sight. The row grows by a line's height for each.
    const std::string& whole = roll[3].Tape;
    std::vector<const recordingSurface::textCall*> lines;
    for (std::size_t i = 13; i + 1 < f.dc.texts.size(); ++i)
        lines.push_back(&f.dc.texts[i]);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_EQ(f.dc.texts.back().text, "17.283.827,15");
    std::string joined = f.dc.texts[12].text;
    for (const auto* l : lines)
        joined += " " + l->text;
    EXPECT_EQ(joined, whole);
    int lastTop = f.dc.texts[12].t;
    for (const auto* l : lines) {
        EXPECT_EQ(l->text.compare(0, 1, "+"), 0) << l->text;
        EXPECT_EQ(l->t, lastTop + s(rollTapeLineUnits, 96)) << l->text;
        EXPECT_EQ(l->l, margin) << l->text;
        EXPECT_EQ(l->r, W - margin) << l->text;
        EXPECT_EQ(l->flags, right) << l->text;
        lastTop = l->t;
    }
    EXPECT_EQ(f.layout.rows[f.layout.entryRow[3]].height,
              s(rollEntryUnits, 96) + static_cast<int>(lines.size()) * s(rollTapeLineUnits, 96));
    for (std::size_t tape = 12; tape + 1 < f.dc.texts.size(); ++tape)
        EXPECT_LE(f.dc.textWidth(f.dc.texts[tape].text, f.dc.texts[tape].font),
                  f.dc.texts[tape].r - f.dc.texts[tape].l)
            << f.dc.texts[tape].text;
    for (const std::size_t tape : {2, 5, 9})
        EXPECT_LE(f.dc.textWidth(f.dc.texts[tape].text, f.dc.texts[tape].font),
                  f.dc.texts[tape].r - f.dc.texts[tape].l)
            << f.dc.texts[tape].text;
    // The main window's face for every text.
    for (const recordingSurface::fontInfo& font : f.dc.fonts)
        EXPECT_EQ(font.face, "Segoe UI");
}

TEST(rollPaint, AfterSelectingAllEveryEntryIsOnTheBandAndTheHeadingsAreNot) {
    const rollColors c = rollLook(contrastMode{});
    frame f;
    f.view.all = true;
    f.view.selected = 1;
    paintAt(f, smallRoll(), 96);
    std::vector<std::string> bands;
    for (const std::string& fill : f.dc.only("fillRect"))
        if (fill.find(hexText(c.selection)) != std::string::npos) bands.push_back(fill);
    ASSERT_EQ(bands.size(), 4u);
    for (int e = 0; e < 4; ++e) {
        const rect row = entryPlace(f.view, f.layout, e);
        EXPECT_EQ(bands[static_cast<std::size_t>(e)],
                  "fillRect 0 " + std::to_string(row.T) + " " + std::to_string(f.view.width) + " " +
                      std::to_string(row.B) + " " + hexText(c.selection));
    }
    for (const auto& t : f.dc.texts) {
        const bool heading = t.text.find("Aralık") != std::string::npos;
        EXPECT_EQ(hexText(t.color), hexText(heading ? c.faint : c.selectionText)) << t.text;
    }
}

TEST(rollPaint, OnlyTheRowsInSightOfALongRollArePainted) {
    // 10,000 entries, seven a day, scrolled into the middle; and the same client at the roll's
    // end, where a short roll of ten entries fills it too.
    std::vector<RollEntry> roll;
    for (int i = 0; i < 10000; ++i) {
        const int day = i / 7;
        roll.push_back(entry(2000 + day / 336, day / 28 % 12 + 1, day % 28 + 1, 9 + i % 7, 15,
                             "12 + 7 =", i % 3 ? "19" : "-19"));
    }
    const int H = 400;
    for (const int middle : {0, 1}) {
        frame f;
        f.layout = layoutRoll(roll, 96);
        f.view.width = 300;
        f.view.height = H;
        f.view.scroll = middle ? f.layout.contentHeight / 2 + 7 : maxScroll(f.view, f.layout);
        paintRoll(roll, f.layout, f.view, f.cache, f.dc);
        // The rows that meet the client, counted over the whole layout.
        std::size_t texts = 0;
        int firstEntry = -1, lastEntry = -1;
        for (const rollRow& r : f.layout.rows) {
            if (r.top + r.height <= f.view.scroll || r.top >= f.view.scroll + H) continue;
            texts += r.heading ? 1 : 3;
            if (!r.heading && firstEntry < 0) firstEntry = r.entry;
            if (!r.heading) lastEntry = r.entry;
        }
        SCOPED_TRACE(middle ? "middle" : "end");
        ASSERT_GT(texts, 20u);
        EXPECT_EQ(f.dc.texts.size(), texts);
        // A time is drawn for exactly the entries from the first to the last in sight.
        std::vector<std::string> clocks;
        for (const auto& t : f.dc.texts)
            if (t.flags == single && t.text.size() == 5 && t.text[2] == ':')
                clocks.push_back(t.text);
        ASSERT_EQ(clocks.size(), static_cast<std::size_t>(lastEntry - firstEntry + 1));
        EXPECT_EQ(clocks.front(), rollClock(roll[static_cast<std::size_t>(firstEntry)].When));
        EXPECT_EQ(clocks.back(), rollClock(roll[static_cast<std::size_t>(lastEntry)].When));
        // No box reaches below the client.
        for (const auto& t : f.dc.texts)
            EXPECT_LE(t.b, H) << t.text;
        if (!middle) {
            EXPECT_EQ(lastEntry, 9999);
        }
    }
}

TEST(rollPaint, HighContrastPaintsInTheSystemsColours) {
    contrastMode hc;
    hc.on = true;
    hc.colors.window = rgbHex(0x101010);
    hc.colors.windowText = rgbHex(0xFFFF00);
    hc.colors.highlight = rgbHex(0x1AEBFF);
    hc.colors.highlightText = rgbHex(0x000001);
    hc.colors.grayText = rgbHex(0x3FF23F);
    hc.colors.buttonFace = rgbHex(0x202020);
    hc.colors.buttonText = rgbHex(0xFFFFFE);
    const rollColors c = rollLook(hc);
    EXPECT_EQ(c.paper, hc.colors.window);
    EXPECT_EQ(c.ink, hc.colors.windowText);
    EXPECT_EQ(c.faint, hc.colors.windowText);
    EXPECT_EQ(c.negative, hc.colors.windowText);
    EXPECT_EQ(c.selection, hc.colors.highlight);
    EXPECT_EQ(c.selectionText, hc.colors.highlightText);

    frame f;
    f.view.selected = 0;
    const std::vector<RollEntry> roll = smallRoll();
    f.layout = layoutRoll(roll, 96);
    f.view.width = 300;
    f.view.height = 400;
    f.view.contrast = hc;
    paintRoll(roll, f.layout, f.view, f.cache, f.dc);
    const std::vector<std::string> fills = f.dc.only("fillRect");
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0], "fillRect 0 0 300 400 #101010");
    for (const std::string& fill : fills)
        EXPECT_TRUE(fill.find("#101010") != std::string::npos ||
                    fill.find("#1AEBFF") != std::string::npos ||
                    fill.find("#FFFF00") != std::string::npos)
            << fill;
    for (const auto& t : f.dc.texts) {
        const bool onBand = t.text == "14:03" || t.text == "12 + 7 =" || t.text == "19";
        EXPECT_EQ(hexText(t.color), onBand ? "#000001" : "#FFFF00") << t.text;
    }
}

TEST(rollPaint, AnEmptyRollSaysSoInTheMiddle) {
    const rollColors c = rollLook(contrastMode{});
    frame f;
    paintAt(f, {}, 96, 500);
    ASSERT_EQ(f.dc.texts.size(), 1u);
    const auto& t = f.dc.texts[0];
    EXPECT_EQ(t.text, "Rulo boş.");
    EXPECT_EQ(t.l, 0);
    EXPECT_EQ(t.t, 0);
    EXPECT_EQ(t.r, 300);
    EXPECT_EQ(t.b, 500);
    EXPECT_EQ(t.flags & (textCenter | textVCenter | textSingleLine),
              textCenter | textVCenter | textSingleLine);
    EXPECT_EQ(hexText(t.color), hexText(c.faint));
    EXPECT_EQ(f.dc.only("fillRect"),
              std::vector<std::string>{"fillRect 0 0 300 500 " + hexText(c.paper)});
}

// With the recording off the roll says so above its entries (and above "Rulo boş."), on one
// line where it fits and on two in the narrowest window; the notice is no entry to click.
TEST(rollPaint, RecordingOffIsSaidAboveTheEntries) {
    const rollColors c = rollLook(contrastMode{});
    const std::string notice = "Kayıt kapalı: yeni hesaplar ruloya yazılmıyor.";
    for (const int units : {600, rollMinWidthUnits}) {
        SCOPED_TRACE(units);
        for (const bool empty : {false, true}) {
            frame f;
            f.view.dpi = 96;
            f.view.width = units;
            const std::vector<RollEntry> roll = empty ? std::vector<RollEntry>{} : smallRoll();
            f.layout = layoutRoll(roll, 96, rollTapeLines(f.cache, f.dc, 96, units), true);
            f.view.height = f.layout.contentHeight + 100;
            paintRoll(roll, f.layout, f.view, f.cache, f.dc);
            ASSERT_TRUE(f.layout.rows.front().notice);
            const bool fits = f.dc.textWidth(notice, f.dc.texts[0].font) <= units - 20;
            EXPECT_EQ(fits, units == 600);
            if (fits) {
                EXPECT_EQ(f.dc.texts[0].text, notice);
            } else {
                EXPECT_EQ(f.dc.texts[0].text + " " + f.dc.texts[1].text, notice);
                EXPECT_GT(f.dc.texts[1].t, f.dc.texts[0].t);
            }
            const std::size_t lines = fits ? 1 : 2;
            for (std::size_t i = 0; i < lines; ++i) {
                EXPECT_EQ(hexText(f.dc.texts[i].color), hexText(c.faint));
                EXPECT_LE(f.dc.texts[i].b, f.layout.rows.front().height);
            }
            EXPECT_EQ(f.dc.texts[lines].text, empty ? "Rulo boş." : "19 Aralık 2026 Cumartesi");
            EXPECT_EQ(rollHit(f.view, f.layout, 20, 10), -1);
            if (!empty) {
                EXPECT_EQ(f.layout.rows[1].top, f.layout.rows[0].height);
            }
        }
    }
}

TEST(rollPaint, AtOneAndAHalfTimesTheDpiEverythingIsOneAndAHalfTimesAsLarge) {
    const std::vector<RollEntry> roll = smallRoll();
    frame f;
    f.view.selected = 1;
    paintAt(f, roll, 96);
    const std::vector<recordingSurface::textCall> at96 = f.dc.texts;
    const std::vector<std::string> fills96 = f.dc.only("fillRect");
    std::vector<int> heights96;
    for (const auto& t : at96)
        heights96.push_back(fontHeight(f.dc, t.font));

    // The same cache: its fonts are made afresh at the new dpi.
    f.dc.texts.clear();
    f.dc.calls.clear();
    paintAt(f, roll, 144);
    ASSERT_EQ(f.dc.texts.size(), at96.size());
    auto near = [](int at144, int at96, const std::string& what) {
        EXPECT_LE(std::abs(at144 - 1.5 * at96), 2.0) << what << ": " << at96 << " → " << at144;
    };
    for (std::size_t i = 0; i < at96.size(); ++i) {
        const auto& a = at96[i];
        const auto& b = f.dc.texts[i];
        ASSERT_EQ(a.text, b.text);
        near(b.l, a.l, a.text + " left");
        near(b.t, a.t, a.text + " top");
        near(b.r, a.r, a.text + " right");
        near(b.b, a.b, a.text + " bottom");
        EXPECT_EQ(fontHeight(f.dc, b.font), s(heights96[i], 144)) << a.text;
    }
    const std::vector<std::string> fills144 = f.dc.only("fillRect");
    ASSERT_EQ(fills144.size(), fills96.size());
    for (std::size_t i = 0; i < fills96.size(); ++i) {
        int a[4], b[4];
        ASSERT_EQ(
            std::sscanf(fills96[i].c_str(), "fillRect %d %d %d %d", &a[0], &a[1], &a[2], &a[3]), 4);
        ASSERT_EQ(
            std::sscanf(fills144[i].c_str(), "fillRect %d %d %d %d", &b[0], &b[1], &b[2], &b[3]),
            4);
        for (int k = 0; k < 4; ++k)
            near(b[k], a[k], fills96[i]);
    }
}

}  // namespace
}  // namespace kalvora
