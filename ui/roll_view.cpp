/*
 * Turns the roll's entries into rows of pixels, and turns keys, wheel and clicks into changes of a
 * rollView plus a rollAction for the caller to carry out. layoutRoll builds the rows from top to
 * bottom, and the hit tests, scrolling and selection read that layout, so it must belong to the
 * same entries and dpi as the view passed with it. After a new layout, clampScroll brings scroll
 * and selection back within it. Nothing is remembered here between calls: the state that lasts is
 * in the rollView.
 */
#include "ui/roll_view.h"

#include <algorithm>
#include <cstdio>

#include "core/keys.h"

namespace kalvora {
namespace {

bool sameDay(const RollTime& a, const RollTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

// Counts entryRow, not rows, because rows also holds the day headings and the notice.
int entryCount(const rollLayout& layout) {
    return static_cast<int>(layout.entryRow.size());
}

// The first entry whose row starts at or below the client's top, the newest when none does.
int firstInSight(const rollView& view, const rollLayout& layout) {
    // Entry rows lie in order, so the first one at or below the top is found by halving.
    auto it = std::partition_point(layout.entryRow.begin(), layout.entryRow.end(), [&](int row) {
        // A row cut by the client's top does not count: with scroll 50, a row at 46 is passed over
        // and one at 92 is found.
        return layout.rows[static_cast<std::size_t>(row)].top < view.scroll;
    });
    if (it == layout.entryRow.end()) return entryCount(layout) - 1;
    return static_cast<int>(it - layout.entryRow.begin());
}

// Entries of a client height, one at least.
int pageEntries(const rollView& view) {
    // The inner max keeps the divisor above zero, the outer one lets a page key move even in a
    // very low window. At 96 dpi a height of 400 gives 400 / 46 = 8 entries, each taken as one
    // tape line high.
    return std::max(1, view.height / std::max(1, s(rollEntryUnits, view.dpi)));
}

// The one way keys and left clicks move the selection. Callers may pass an index past either end,
// such as at - 1 or at + a page, since it is clamped here.
rollAction select(rollView& view, const rollLayout& layout, int entry) {
    const int n = entryCount(layout);
    // Must come before the clamp, whose upper bound n - 1 would lie below 0 on an empty roll.
    if (n == 0) return rollAction::handled;
    entry = std::clamp(entry, 0, n - 1);
    const bool changed = entry != view.selected || view.all;
    const int scroll = view.scroll;
    view.selected = entry;
    view.all = false;
    showEntry(view, layout, entry);
    // The scroll counts too: Down on the last entry after the wheel moved it out of sight changes
    // no selection, yet brings it back and needs a repaint.
    return changed || scroll != view.scroll ? rollAction::moved : rollAction::handled;
}

}  // namespace

namespace {

// Compares the whole token, so a signed amount such as "-5" is not an operator and starts no
// group.
bool isOperator(std::string_view token) {
    return token == "+" || token == "−" || token == "×" || token == "÷" || token == "-";
}

}  // namespace

std::vector<std::string> wrapTape(std::string_view tape, int firstWidth, int width,
                                  const rollTextWidth& measure) {
    // An empty tape gives one empty line, so the result has at least one element.
    if (tape.empty() || measure(tape) <= firstWidth) return {std::string(tape)};
    // Groups: an amount with the operator before it; the first group starts the tape.
    std::vector<std::string_view> groups;
    std::size_t start = 0;
    for (std::size_t at = tape.find(' '); at != std::string_view::npos;
         at = tape.find(' ', at + 1)) {
        const std::size_t next = tape.find(' ', at + 1);
        const std::string_view token = tape.substr(
            at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        // "45 + 310,25 + 88 =" splits at the spaces before each "+", giving "45", "+ 310,25" and
        // "+ 88 =". Requiring at > start keeps a leading space from making an empty group.
        if (isOperator(token) && at > start) {
            groups.push_back(tape.substr(start, at - start));
            start = at + 1;
        }
    }
    groups.push_back(tape.substr(start));
    std::vector<std::string> lines;
    std::string line;
    for (std::string_view g : groups) {
        if (line.empty()) {
            line = g;
            continue;
        }
        std::string longer = line + " " + std::string(g);
        // While lines is empty the first line is still being filled, so firstWidth applies. The
        // joined text is measured as a whole, not summed from its groups.
        if (measure(longer) <= (lines.empty() ? firstWidth : width)) {
            line = std::move(longer);
        } else {
            lines.push_back(std::move(line));
            line = g;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

// Each row starts where the one before it ends. The binary searches in firstInSight and rollHit
// rely on this rising order of tops.
rollLayout layoutRoll(const std::vector<RollEntry>& entries, double dpi,
                      const rollLineCount& tapeLines, bool recordingOff) {
    rollLayout layout;
    const int heading = s(rollHeadingUnits, dpi), row = s(rollEntryUnits, dpi);
    const int further = s(rollTapeLineUnits, dpi);
    layout.rows.reserve(entries.size() + entries.size() / 8 + 1);
    layout.entryRow.reserve(entries.size());
    int top = 0;
    if (recordingOff) {
        // The notice gets entry -1 and no place in entryRow, so it can be neither counted nor
        // selected.
        rollRow notice{-1, false, true, 0, s(rollNoticeUnits, dpi)};
        layout.rows.push_back(notice);
        top = notice.height;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int entry = static_cast<int>(i);
        // Only neighbours are compared, so a date that comes back after another one gets a second
        // heading.
        if (i == 0 || !sameDay(entries[i - 1].When, entries[i].When)) {
            layout.rows.push_back({entry, true, false, top, heading});
            top += heading;
        }
        // Taken before the push, when the size of rows is still the index this entry's row is
        // about to get.
        layout.entryRow.push_back(static_cast<int>(layout.rows.size()));
        const int lines = tapeLines ? std::max(1, tapeLines(entries[i])) : 1;
        // A tape of three lines at 96 dpi makes a row of 46 + 2 × 17 = 80 pixels.
        const int height = row + (lines - 1) * further;
        layout.rows.push_back({entry, false, false, top, height});
        top += height;
    }
    layout.contentHeight = top;
    return layout;
}

int maxScroll(const rollView& view, const rollLayout& layout) {
    return std::max(0, layout.contentHeight - std::max(0, view.height));
}

void clampScroll(rollView& view, const rollLayout& layout) {
    view.scroll = std::clamp(view.scroll, 0, maxScroll(view, layout));
    // A selection past the end is dropped, not moved to the last entry, so Enter cannot recall an
    // entry the user did not pick.
    if (view.selected >= entryCount(layout)) view.selected = -1;
    if (entryCount(layout) == 0) view.all = false;
}

void scrollToEnd(rollView& view, const rollLayout& layout) {
    view.scroll = maxScroll(view, layout);
}

void showEntry(rollView& view, const rollLayout& layout, int entry) {
    if (entry < 0 || entry >= entryCount(layout)) return;
    const std::size_t own = static_cast<std::size_t>(layout.entryRow[entry]);
    const rollRow& row = layout.rows[own];
    int top = row.top;
    // The heading of the entry's day belongs in sight with its first entry.
    if (own > 0 && layout.rows[own - 1].heading) top = layout.rows[own - 1].top;
    const int bottom = row.top + row.height;
    // With height 100 and scroll 0, a row from 130 to 176 scrolls to 76. The top is tested after
    // the bottom so that it wins when both cannot fit.
    if (bottom > view.scroll + view.height) view.scroll = bottom - view.height;
    if (top < view.scroll) view.scroll = top;
    clampScroll(view, layout);
}

int rollHit(const rollView& view, const rollLayout& layout, int x, int y) {
    if (x < 0 || x >= view.width || y < 0 || y >= view.height) return -1;
    const int at = y + view.scroll;
    // Rows lie in order: the last one starting at or above the point.
    auto it = std::upper_bound(layout.rows.begin(), layout.rows.end(), at,
                               [](int v, const rollRow& r) { return v < r.top; });
    if (it == layout.rows.begin()) return -1;
    const rollRow& r = *(it - 1);
    // The search finds the last row even for a point below all the paper, so the row's own bottom
    // has to be checked as well.
    if (r.heading || r.notice || at >= r.top + r.height) return -1;
    return r.entry;
}

rect entryPlace(const rollView& view, const rollLayout& layout, int entry) {
    if (entry < 0 || entry >= entryCount(layout)) return rect{};
    const rollRow& r = layout.rows[static_cast<std::size_t>(layout.entryRow[entry])];
    return rect{0, r.top - view.scroll, view.width, r.top - view.scroll + r.height};
}

rollAction rollKey(rollView& view, const rollLayout& layout, unsigned virtualKey, bool ctrl) {
    const int n = entryCount(layout);
    if (ctrl) {
        if (virtualKey == rollKeyC) return rollAction::copy;
        if (virtualKey == rollKeyS) return n == 0 ? rollAction::handled : rollAction::save;
        if (virtualKey == rollKeyA) {
            // Ctrl+A leaves view.selected as it was, so the next arrow key moves on from that
            // entry.
            if (n == 0 || view.all) return rollAction::handled;
            view.all = true;
            return rollAction::moved;
        }
    }
    const int at = view.selected;
    // Ctrl+Home and Ctrl+End go where Home and End do, as in a list of the system; every other
    // key with Ctrl is the calculator's (Ctrl+P, …) or nobody's.
    const bool own = !ctrl || virtualKey == rollKeyHome || virtualKey == rollKeyEnd;
    // Other Ctrl combinations become 0, which matches no case, and go on to the modifier check and
    // the clearing of the selection below.
    switch (own ? virtualKey : 0u) {
        case rollKeyEscape:
        case rollKeyF6:
            return rollAction::close;
        case rollKeyEnter:
            if (at >= 0 && !view.all) return rollAction::recall;
            break;
        case rollKeyUp:
            // On an empty roll n - 1 is -1, which select answers before using it.
            return select(view, layout, at < 0 ? n - 1 : at - 1);
        case rollKeyDown:
            return select(view, layout, at < 0 ? firstInSight(view, layout) : at + 1);
        case rollKeyPageUp:
            return select(view, layout, at < 0 ? n - 1 : at - pageEntries(view));
        case rollKeyPageDown:
            return select(view, layout,
                          at < 0 ? firstInSight(view, layout) : at + pageEntries(view));
        case rollKeyHome:
            return select(view, layout, 0);
        case rollKeyEnd:
            return select(view, layout, n - 1);
        default:
            break;
    }
    switch (virtualKey) {
        case rollKeyShift:
        case rollKeyControl:
        case rollKeyAlt:
        case rollKeyLeftWin:
        case rollKeyRightWin:
            return rollAction::none;
        default:
            break;
    }
    // The calculator's key: the selection it would recall is given up.
    view.selected = -1;
    view.all = false;
    return rollAction::none;
}

rollAction rollWheel(rollView& view, const rollLayout& layout, int delta) {
    const long long step = static_cast<long long>(s(rollEntryUnits, view.dpi)) * rollWheelEntries;
    const int before = view.scroll;
    // Multiplies before dividing so that part of a notch counts: at 96 dpi a notch is 3 × 46 = 138
    // pixels, and a delta of 40 gives 46. A positive delta lowers the scroll, toward older
    // entries.
    const long long to = static_cast<long long>(view.scroll) - step * delta / 120;
    view.scroll = static_cast<int>(std::clamp<long long>(to, 0, maxScroll(view, layout)));
    return view.scroll != before ? rollAction::moved : rollAction::handled;
}

rollAction rollClick(rollView& view, const rollLayout& layout, int x, int y) {
    const int entry = rollHit(view, layout, x, y);
    if (entry < 0) return rollAction::handled;
    return select(view, layout, entry);
}

rollAction rollDoubleClick(rollView& view, const rollLayout& layout, int x, int y) {
    const int entry = rollHit(view, layout, x, y);
    if (entry < 0) return rollAction::handled;
    select(view, layout, entry);
    // The answer of select is ignored, because the entry is to be recalled even if the first click
    // had already selected it.
    return rollAction::recall;
}

// Sets the selection without select, so the paper does not scroll under the pointer. A miss keeps
// the selection, also that of the whole roll.
void rollRightClick(rollView& view, const rollLayout& layout, int x, int y) {
    const int entry = rollHit(view, layout, x, y);
    if (entry < 0) return;
    view.selected = entry;
    view.all = false;
}

std::string rollCopyText(const std::vector<RollEntry>& entries, const rollView& view) {
    if (view.all) return rollLines(entries);
    if (view.selected < 0 || view.selected >= static_cast<int>(entries.size())) return {};
    return rollShownText(entries[static_cast<std::size_t>(view.selected)]);
}

std::string rollShownText(const RollEntry& entry) {
    std::string text = entry.Tape;
    // An empty tape gets no " = ", so the result then stands alone.
    if (!text.empty() && text.back() == '=')
        text += ' ';
    else if (!text.empty())
        text += " = ";
    return text + entry.Result;
}

std::string rollClock(const RollTime& t) {
    // The clamps keep both numbers at two digits, so the text takes six bytes with its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", std::clamp(t.Hour, 0, 23),
                  std::clamp(t.Minute, 0, 59));
    return text;
}

std::string rollItemName(const RollEntry& entry) {
    std::string name = rollShownText(entry);
    name += ", ";
    name += rollClock(entry.When);
    return name;
}

rect rollPlace(const rect& main, int displayBottom, const rect& work, int width, int minWidth) {
    const int right = work.R - main.R, left = main.L - work.L;
    // With a work area from 0 to 1920, a main window from 1000 to 1500 and width 300, the right
    // side has 420 pixels and the roll takes 1500 to 1800. A main window reaching past the work
    // area makes that side negative, which fails the test.
    if (right >= width) return rect{main.R, main.T, main.R + width, main.B};
    if (left >= width) return rect{main.L - width, main.T, main.L, main.B};
    const bool onRight = right >= left;
    const int room = onRight ? right : left;
    if (room >= minWidth)
        return onRight ? rect{main.R, main.T, main.R + room, main.B}
                       : rect{main.L - room, main.T, main.L, main.B};
    // Over the keys at that side, below the display.
    const int top = std::min(std::max(main.T, displayBottom), main.B);
    // Placed from the edge of the work area, not from the main window, so it overlaps that window.
    // Limiting top to main.B keeps the height from going negative.
    return onRight ? rect{work.R - minWidth, top, work.R, main.B}
                   : rect{work.L, top, work.L + minWidth, main.B};
}

int rollWidthOf(int pixels, double dpi) {
    // A dpi of zero or less counts as 96. At 120 dpi, 301 pixels are 240.8 units, rounded to 241
    // before the limits apply.
    const double units = pixels * 96.0 / (dpi > 0 ? dpi : 96.0);
    return std::clamp(static_cast<int>(units + 0.5), kRollWidthMin, kRollWidthMax);
}

}  // namespace kalvora
