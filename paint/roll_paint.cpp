#include "paint/roll_paint.h"

#include <algorithm>
#include <optional>
#include <string>

#include "fonts.h"
#include "keys.h"
#include "tape.h"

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

    // The first line: the time at the left, the tape right-aligned in what is left of it. A tape
    // too long for it is cut at its left as the main window cuts its own ("…" and its right
    // end), so its last operation and "=" stay beside the result.
    const int timeTopY = top + s(timeTop, dpi), tapeTopY = top + s(tapeTop, dpi);
    const int resultTopY = top + s(resultTop, dpi);
    const std::string clock = rollClock(e.When);
    const int clockWidth = dc.textWidth(clock, f.time);
    dc.drawText(clock, L, timeTopY, L + clockWidth, cut(timeTopY, resultTopY, view), f.time, faint,
                leftLine);
    const int tapeL = std::min(L + clockWidth + s(timeGap, dpi), R);
    if (!e.Tape.empty())
        dc.drawText(fitTape(dc, e.Tape, f.tape, R - tapeL), tapeL, tapeTopY, R,
                    cut(tapeTopY, resultTopY, view), f.tape, ink, rightLine);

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
               const rollView& view, const contrastMode& contrast, paintCache& cache, surface& dc) {
    useDpi(cache, dc, view.dpi);
    const rollColors c = rollLook(contrast);
    dc.setTransparentText();
    dc.fillRect(0, 0, view.width, view.height, c.paper);
    if (entries.empty()) {
        dc.drawText("Rulo boş.", 0, 0, view.width, view.height,
                    font(cache, dc, segoe, emptySize, emptyWeight), c.faint,
                    textSingleLine | textCenter | textVCenter | textEndEllipsis);
        return;
    }
    const rollFonts f{font(cache, dc, segoe, headingSize, headingWeight),
                      font(cache, dc, segoe, timeSize, timeWeight),
                      font(cache, dc, segoe, tapeSize, tapeWeight),
                      font(cache, dc, segoe, resultSize, resultWeight)};
    // Rows lie in order of their tops: the first one reaching below the client's top is found by
    // halving, so a long roll costs a frame no more than a short one.
    auto row = std::partition_point(layout.rows.begin(), layout.rows.end(), [&](const rollRow& r) {
        return r.top + r.height <= view.scroll;
    });
    for (; row != layout.rows.end() && row->top < view.scroll + view.height; ++row) {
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

}  // namespace kalvora
