#include "paint/roll_paint.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/keys.h"
#include "paint/fonts.h"
#include "paint/tape.h"

namespace kalvora {

namespace {

// The face of the main window's texts.
const std::string segoe = "Segoe UI";

// Font sizes (em height in 96-dpi pixels) and weights.
constexpr int headingSize = 11, headingWeight = 600;
constexpr int timeSize = 10, timeWeight = 400;
constexpr int tapeSize = 12, tapeWeight = 400;
constexpr int resultSize = 14, resultWeight = 700;
constexpr int emptySize = 12, emptyWeight = 400;

// Where the texts stand in their rows (96-dpi units from the row's top). Texts are laid out from
// the top of their boxes, not centred in them, so that a box cut at the client's bottom edge
// leaves its text where it was and only shows less of it.
constexpr int headingTextTop = 7;
constexpr int headingRuleTop = 25;  // the rule under the day's name, one unit thick
constexpr int tapeTop = 5;
constexpr int timeTop = 7;  // the smaller time, its baseline near the tape's
constexpr int resultTop = 22;
constexpr int timeGap = 8;  // between the time and the tape's box

constexpr unsigned leftLine = textSingleLine;
constexpr unsigned rightLine = textSingleLine | textRight;

struct rollFonts {
    handle heading, time, tape, result;
};

rollFonts fontsOf(paintCache& cache, surface& dc) {
    return {font(cache, dc, segoe, headingSize, headingWeight),
            font(cache, dc, segoe, timeSize, timeWeight),
            font(cache, dc, segoe, tapeSize, tapeWeight),
            font(cache, dc, segoe, resultSize, resultWeight)};
}

// How an entry's texts lie across its row: the time (and a conversion's rate, "kur 50,8231",
// beside it) at the left of the first line, the tape right-aligned from tapeL on the first line
// and from L on the further ones, up to R.
struct entryColumns {
    int L = 0, R = 0, tapeL = 0;
    std::string clock, rate;
    int clockWidth = 0, rateWidth = 0;
};

entryColumns columnsOf(const RollEntry& e, int width, double dpi, const rollFonts& f, surface& dc) {
    entryColumns c;
    c.L = s(rollMarginUnits, dpi);
    c.R = std::max(c.L, width - s(rollMarginUnits, dpi));
    c.clock = rollClock(e.When);
    c.clockWidth = dc.textWidth(c.clock, f.time);
    int left = c.L + c.clockWidth + s(timeGap, dpi);
    if (!e.Rate.empty()) {
        c.rate = "kur " + e.Rate;
        c.rateWidth = dc.textWidth(c.rate, f.time);
        left += c.rateWidth + s(timeGap, dpi);
    }
    c.tapeL = std::min(left, c.R);
    return c;
}

// The tape's lines: every amount in sight, broken where the line is full (wrapTape). A tape
// that is short for its line is not measured at all (no glyph of the tape font is wider than
// its em), so a long roll is laid out without a measure per entry.
std::vector<std::string> tapeLinesOf(const RollEntry& e, const entryColumns& c, double dpi,
                                     const rollFonts& f, surface& dc) {
    const int first = c.R - c.tapeL, further = c.R - c.L;
    std::size_t glyphs = 0;
    for (unsigned char ch : e.Tape)
        glyphs += (ch & 0xC0) != 0x80;
    if (static_cast<long long>(glyphs) * s(tapeSize, dpi) <= first) return {e.Tape};
    return wrapTape(e.Tape, first, further,
                    [&](std::string_view text) { return dc.textWidth(std::string(text), f.tape); });
}

// The bottom of a box from top to bottom cut at the client's bottom edge: empty when the box
// lies wholly below it.
int cut(int top, int bottom, const rollView& view) {
    return std::max(top, std::min(bottom, view.height));
}

bool selected(const rollView& view, int entry) {
    return view.all || entry == view.selected;
}

void paintHeading(const RollEntry& e, const rollRow& row, int top, const rollView& view,
                  const rollColors& c, const rollFonts& f, surface& dc) {
    const double dpi = view.dpi;
    const int L = s(rollMarginUnits, dpi), R = std::max(L, view.width - s(rollMarginUnits, dpi));
    const int textTop = top + s(headingTextTop, dpi);
    dc.drawText(rollDayHeading(e.When), L, textTop, R, cut(textTop, top + row.height, view),
                f.heading, c.faint, leftLine | textEndEllipsis);
    const int ruleTop = top + s(headingRuleTop, dpi);
    const int ruleBottom = cut(ruleTop, ruleTop + s(1, dpi), view);
    if (ruleTop < ruleBottom) dc.fillRect(L, ruleTop, R, ruleBottom, c.faint);
}

// The notice of a recording switched off: one line in the faint grey, or where the window is
// too narrow for it two, broken after "Kayıt kapalı:".
void paintNotice(const rollRow& row, int top, const rollView& view, const rollColors& c, handle f,
                 surface& dc) {
    const double dpi = view.dpi;
    const int L = s(rollMarginUnits, dpi), R = std::max(L, view.width - s(rollMarginUnits, dpi));
    const int bottom = top + row.height;
    const std::string text = rollOffNotice;
    const int lineTop = top + s(tapeTop, dpi), second = lineTop + s(rollTapeLineUnits, dpi);
    if (dc.textWidth(text, f) <= R - L) {
        dc.drawText(text, L, lineTop, R, cut(lineTop, bottom, view), f, c.faint,
                    leftLine | textEndEllipsis);
        return;
    }
    const std::size_t split = text.find(": ");
    dc.drawText(text.substr(0, split + 1), L, lineTop, R, cut(lineTop, second, view), f, c.faint,
                leftLine | textEndEllipsis);
    dc.drawText(text.substr(split + 2), L, second, R, cut(second, bottom, view), f, c.faint,
                leftLine | textEndEllipsis);
}

void paintEntry(const RollEntry& e, const rollRow& row, int top, const rollView& view,
                const rollColors& c, const rollFonts& f, surface& dc) {
    const double dpi = view.dpi;
    const int bottom = top + row.height;
    const bool band = selected(view, row.entry);
    if (band) {
        const int bandTop = std::max(top, 0);
        dc.fillRect(0, bandTop, view.width, cut(bandTop, bottom, view), c.selection);
    }
    const colorref ink = band ? c.selectionText : c.ink;
    const colorref faint = band ? c.selectionText : c.faint;
    const int L = s(rollMarginUnits, dpi), R = std::max(L, view.width - s(rollMarginUnits, dpi));

    // The first line: the time (and a conversion's rate) at the left, the tape right-aligned in
    // what is left of it; a tape too long for it goes on over further lines, each right-aligned
    // (tapeLinesOf), so that every amount can be checked.
    const entryColumns col = columnsOf(e, view.width, dpi, f, dc);
    const std::vector<std::string> lines = tapeLinesOf(e, col, dpi, f, dc);
    const int further = s(rollTapeLineUnits, dpi) * static_cast<int>(lines.size() - 1);
    const int timeTopY = top + s(timeTop, dpi), tapeTopY = top + s(tapeTop, dpi);
    const int resultTopY = top + s(resultTop, dpi) + further;
    const int firstBottom = top + s(resultTop, dpi);
    dc.drawText(col.clock, col.L, timeTopY, col.L + col.clockWidth,
                cut(timeTopY, firstBottom, view), f.time, faint, leftLine);
    if (!col.rate.empty()) {
        const int rateL = col.L + col.clockWidth + s(timeGap, dpi);
        dc.drawText(col.rate, rateL, timeTopY, std::min(rateL + col.rateWidth, col.R),
                    cut(timeTopY, firstBottom, view), f.time, faint, leftLine);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const int lineTop = tapeTopY + s(rollTapeLineUnits, dpi) * static_cast<int>(i);
        const int lineL = i == 0 ? col.tapeL : col.L;
        // A group wider than its line keeps its right end (its last amount and "=") in sight.
        dc.drawText(
            fitTape(dc, lines[i], f.tape, col.R - lineL), lineL, lineTop, col.R,
            cut(lineTop, firstBottom + s(rollTapeLineUnits, dpi) * static_cast<int>(i), view),
            f.tape, ink, rightLine);
    }

    // The second line: the result whole, right-aligned; a window too narrow for it cuts the
    // paper at its left rather than the number.
    const int resultL = std::min(L, R - dc.textWidth(e.Result, f.result));
    const std::optional<Rat> value = rollValue(e.Result);
    const colorref color = band ? c.selectionText : value && value->sign() < 0 ? c.negative : c.ink;
    dc.drawText(e.Result, resultL, resultTopY, R, cut(resultTopY, bottom, view), f.result, color,
                rightLine);
}

}  // namespace

rollColors rollLook(const contrastMode& contrast) {
    if (contrast.on) {
        const systemColors& sys = contrast.colors;
        return {sys.window,     sys.windowText, sys.windowText,
                sys.windowText, sys.highlight,  sys.highlightText};
    }
    // A warm off-white paper; every text colour reaches 4.5:1 against what it is drawn on (ink
    // 15.6, the grey 5.2, the red 5.7 against the paper; the paper's colour 6.3 on the band).
    const colorref paper = rgbHex(0xFBF8EF);
    return {paper,
            rgbHex(0x221E18),  // ink
            rgbHex(0x6E685E),  // faint grey
            rgbHex(0xC0211B),  // red
            rgbHex(0x2F5F8F),  // the band, a blue ink
            paper};            // texts on the band
}

void paintRoll(const std::vector<RollEntry>& entries, const rollLayout& layout,
               const rollView& view, paintCache& cache, surface& dc) {
    useDpi(cache, dc, view.dpi);
    const rollColors c = rollLook(view.contrast);
    dc.setTransparentText();
    dc.fillRect(0, 0, view.width, view.height, c.paper);
    const rollFonts f = fontsOf(cache, dc);
    if (entries.empty()) {
        if (!layout.rows.empty() && layout.rows.front().notice)
            paintNotice(layout.rows.front(), -view.scroll, view, c, f.tape, dc);
        dc.drawText("Rulo boş.", 0, 0, view.width, view.height,
                    font(cache, dc, segoe, emptySize, emptyWeight), c.faint,
                    textSingleLine | textCenter | textVCenter | textEndEllipsis);
        return;
    }
    // Rows lie in order of their tops: the first one reaching below the client's top is found by
    // halving, so a long roll costs a frame no more than a short one.
    auto row = std::partition_point(layout.rows.begin(), layout.rows.end(), [&](const rollRow& r) {
        return r.top + r.height <= view.scroll;
    });
    for (; row != layout.rows.end() && row->top < view.scroll + view.height; ++row) {
        if (row->notice) {
            paintNotice(*row, row->top - view.scroll, view, c, f.tape, dc);
            continue;
        }
        // A layout made for other entries than these shows what it can.
        if (row->entry < 0 || static_cast<std::size_t>(row->entry) >= entries.size()) continue;
        const RollEntry& e = entries[static_cast<std::size_t>(row->entry)];
        const int top = row->top - view.scroll;
        if (row->heading)
            paintHeading(e, *row, top, view, c, f, dc);
        else
            paintEntry(e, *row, top, view, c, f, dc);
    }
}

rollLineCount rollTapeLines(paintCache& cache, surface& dc, double dpi, int width) {
    useDpi(cache, dc, dpi);
    const rollFonts f = fontsOf(cache, dc);
    return [&dc, dpi, width, f](const RollEntry& e) {
        const entryColumns col = columnsOf(e, width, dpi, f, dc);
        return static_cast<int>(tapeLinesOf(e, col, dpi, f, dc).size());
    };
}

}  // namespace kalvora
