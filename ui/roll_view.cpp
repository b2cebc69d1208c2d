#include "ui/roll_view.h"

#include <algorithm>
#include <cstdio>

#include "keys.h"

namespace kalvora {
namespace {

bool sameDay(const RollTime& a, const RollTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

int entryCount(const rollLayout& layout) {
    return static_cast<int>(layout.entryRow.size());
}

// The first entry whose row starts at or below the client's top, the newest when none does.
int firstInSight(const rollView& view, const rollLayout& layout) {
    // Entry rows lie in order, so the first one at or below the top is found by halving.
    auto it = std::partition_point(layout.entryRow.begin(), layout.entryRow.end(), [&](int row) {
        return layout.rows[static_cast<std::size_t>(row)].top < view.scroll;
    });
    if (it == layout.entryRow.end()) return entryCount(layout) - 1;
    return static_cast<int>(it - layout.entryRow.begin());
}

// Entries of a client height, one at least.
int pageEntries(const rollView& view) {
    return std::max(1, view.height / std::max(1, s(rollEntryUnits, view.dpi)));
}

rollAction select(rollView& view, const rollLayout& layout, int entry) {
    const int n = entryCount(layout);
    if (n == 0) return rollAction::handled;
    entry = std::clamp(entry, 0, n - 1);
    const bool changed = entry != view.selected || view.all;
    const int scroll = view.scroll;
    view.selected = entry;
    view.all = false;
    showEntry(view, layout, entry);
    return changed || scroll != view.scroll ? rollAction::moved : rollAction::handled;
}

}  // namespace

rollLayout layoutRoll(const std::vector<RollEntry>& entries, double dpi) {
    rollLayout layout;
    const int heading = s(rollHeadingUnits, dpi), row = s(rollEntryUnits, dpi);
    layout.rows.reserve(entries.size() + entries.size() / 8 + 1);
    layout.entryRow.reserve(entries.size());
    int top = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int entry = static_cast<int>(i);
        if (i == 0 || !sameDay(entries[i - 1].When, entries[i].When)) {
            layout.rows.push_back({entry, true, top, heading});
            top += heading;
        }
        layout.entryRow.push_back(static_cast<int>(layout.rows.size()));
        layout.rows.push_back({entry, false, top, row});
        top += row;
    }
    layout.contentHeight = top;
    return layout;
}

int maxScroll(const rollView& view, const rollLayout& layout) {
    return std::max(0, layout.contentHeight - std::max(0, view.height));
}

void clampScroll(rollView& view, const rollLayout& layout) {
    view.scroll = std::clamp(view.scroll, 0, maxScroll(view, layout));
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
    if (r.heading || at >= r.top + r.height) return -1;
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
        if (virtualKey == rollKeyA) {
            if (n == 0 || view.all) return rollAction::handled;
            view.all = true;
            return rollAction::moved;
        }
        // Ctrl+Home and Ctrl+End go where Home and End do, as in a list of the system.
        if (virtualKey != rollKeyHome && virtualKey != rollKeyEnd) return rollAction::none;
    }
    const int at = view.selected;
    switch (virtualKey) {
        case rollKeyEscape:
        case rollKeyF6:
            return rollAction::close;
        case rollKeyEnter:
            return at >= 0 && !view.all ? rollAction::recall : rollAction::handled;
        case rollKeyUp:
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
            return rollAction::none;
    }
}

rollAction rollWheel(rollView& view, const rollLayout& layout, int delta) {
    const long long step = static_cast<long long>(s(rollEntryUnits, view.dpi)) * rollWheelEntries;
    const int before = view.scroll;
    const long long to = static_cast<long long>(view.scroll) - step * delta / 120;
    view.scroll = static_cast<int>(std::clamp<long long>(to, 0, maxScroll(view, layout)));
    return view.scroll != before ? rollAction::moved : rollAction::handled;
}

rollAction rollClick(rollView& view, const rollLayout& layout, int x, int y) {
    const int entry = rollHit(view, layout, x, y);
    if (entry < 0) return rollAction::handled;
    view.selected = entry;
    view.all = false;
    showEntry(view, layout, entry);
    return rollAction::recall;
}

void rollRightClick(rollView& view, const rollLayout& layout, int x, int y) {
    const int entry = rollHit(view, layout, x, y);
    if (entry < 0) return;
    view.selected = entry;
    view.all = false;
}

std::string rollCopyText(const std::vector<RollEntry>& entries, const rollView& view) {
    if (view.all) return rollLines(entries);
    if (view.selected < 0 || view.selected >= static_cast<int>(entries.size())) return {};
    return rollLine(entries[static_cast<std::size_t>(view.selected)]);
}

std::string rollClock(const RollTime& t) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", std::clamp(t.Hour, 0, 23),
                  std::clamp(t.Minute, 0, 59));
    return text;
}

std::string rollItemName(const RollEntry& entry) {
    std::string name = entry.Tape;
    if (!name.empty() && name.back() == '=')
        name += ' ';
    else if (!name.empty())
        name += " = ";
    name += entry.Result;
    name += ", ";
    name += rollClock(entry.When);
    return name;
}

rect rollPlace(const rect& main, const rect& work, int width) {
    rect r{main.R, main.T, main.R + width, main.B};
    if (r.R > work.R) {
        r.L = main.L - width;
        r.R = main.L;
        if (r.L < work.L) {
            r.R = work.R;
            r.L = work.R - width;
        }
    }
    return r;
}

}  // namespace kalvora
