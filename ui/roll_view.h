// The roll window's view of the paper roll: how its entries lie on the paper (a day heading where
// the date changes, then one row an entry, oldest at the top), what is scrolled into sight and
// which entry is selected, and what its keys, wheel and clicks ask for. Pure decisions in client
// pixels of the roll window; the entries are the shell's (paper_roll.h), carrying an action out
// (recall, copy, close) is the Windows side's, and painting it is paint/roll_paint.h's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rect.h"
#include "core/roll.h"
#include "core/settings.h"
#include "ui/platform.h"

namespace kalvora {

// Sizes in 96-dpi units.
constexpr int rollWidthUnits = kRollWidthDefault;  // the client width until the user drags it
constexpr int rollMinWidthUnits = kRollWidthMin;   // the narrowest it can be made
constexpr int rollHeadingUnits = 30;               // a day heading's row
constexpr int rollEntryUnits = 46;     // an entry's row: the time and tape, then the result
constexpr int rollTapeLineUnits = 17;  // each further line of a tape too long for one
constexpr int rollMarginUnits = 10;    // paper left and right of the texts
constexpr int rollWheelEntries = 3;    // entries scrolled by one notch of the mouse wheel

// One row of the paper, in content pixels (0 is the top of the oldest row).
struct rollRow {
    int entry = 0;         // the entry it shows, or whose day it heads (-1 for the notice)
    bool heading = false;  // a day heading ("19 Aralık 2026 Cumartesi") above that entry
    bool notice = false;   // rollOffNotice above every entry, while the recording is off
    int top = 0;
    int height = 0;
};

// A text's width in pixels in the font of the roll's tapes (the painter measures it).
using rollTextWidth = std::function<int(std::string_view)>;
// The number of lines an entry's tape takes (1 when it fits its line), as the painter lays it.
using rollLineCount = std::function<int(const RollEntry&)>;

// A tape broken into the lines it needs so that every amount shows: the first line is
// firstWidth pixels wide, each further one width. Lines break only at the space before an
// operator ("+", "−", "×", "÷"), so each amount stays with the operator before it and "=" with
// the last amount ("45 + 310,25" / "+ 88 ="); as many groups go on a line as fit. A group wider
// than its line stands alone on it. A tape that fits is one line, as it is.
std::vector<std::string> wrapTape(std::string_view tape, int firstWidth, int width,
                                  const rollTextWidth& measure);

// The rows of all entries at a dpi: a heading before the first entry and before every entry
// whose date differs from the one before it, then the entry, rollTapeLineUnits higher for each
// line its tape takes beyond the first (tapeLines; none: one line each).
// With recordingOff, the rows start with the notice's (rollNoticeUnits high).
struct rollLayout {
    std::vector<rollRow> rows;
    std::vector<int> entryRow;  // for each entry, the index of its own row in rows
    int contentHeight = 0;      // the height of all rows together
};
rollLayout layoutRoll(const std::vector<RollEntry>& entries, double dpi,
                      const rollLineCount& tapeLines = {}, bool recordingOff = false);

// What the roll says above its entries while the recording is off (its window, and readers).
inline constexpr char rollOffNotice[] = "Kayıt kapalı: yeni hesaplar ruloya yazılmıyor.";
constexpr int rollNoticeUnits = 46;  // its row: one line, or two in a narrow window

// What is shown: the client size, how far the paper is scrolled, the selection, the colours'
// mode and whether the recording is off; painting and readers take all of it from here, and the
// roll window keeps it.
struct rollView {
    double dpi = 96;
    int width = 0;  // client pixels
    int height = 0;
    int scroll = 0;             // content pixels above the client's top, 0 … maxScroll
    int selected = -1;          // the selected entry, -1 for none
    bool all = false;           // Ctrl+A selected the whole roll (until the selection moves)
    contrastMode contrast;      // high contrast, and the system's colours it paints in
    bool recordingOff = false;  // rollOffNotice stands above the entries
};

// How far the paper can be scrolled: the content less the client height, 0 at least.
int maxScroll(const rollView& view, const rollLayout& layout);
// The scroll brought within 0 … maxScroll (after a resize, a new dpi, a cleared roll).
void clampScroll(rollView& view, const rollLayout& layout);
// Scrolled to the newest entry at the bottom (the view the window opens with).
void scrollToEnd(rollView& view, const rollLayout& layout);
// Scrolled just enough that entry's row, and its day heading when the entry is the first of its
// day, lie wholly in sight (its top first, when the client is lower than they are).
void showEntry(rollView& view, const rollLayout& layout, int entry);

// The entry whose row holds the client point, or -1 (a heading, below the last row, outside).
int rollHit(const rollView& view, const rollLayout& layout, int x, int y);
// The client rectangle of an entry's row (partly or wholly outside the client when scrolled
// away); empty for an index outside the entries.
rect entryPlace(const rollView& view, const rollLayout& layout, int entry);

// What a key, a wheel turn or a click asks of the window beyond moving the view.
enum class rollAction {
    none,     // the key is not the roll's: default processing
    moved,    // the view or the selection changed: repaint (and tell screen readers)
    recall,   // put the selected entry's result on the display (a double click, Enter)
    copy,     // copy the selection (rollCopyText), or the display when nothing is selected
    save,     // save the roll to a file the user chooses (Ctrl+S)
    close,    // close the window (Esc, F6)
    handled,  // the roll's key, with nothing to do now (an arrow at the end)
};

// The virtual keys the roll answers (the values of the system's key codes).
constexpr unsigned rollKeyEnter = 0x0D;
constexpr unsigned rollKeyEscape = 0x1B;
constexpr unsigned rollKeyPageUp = 0x21;
constexpr unsigned rollKeyPageDown = 0x22;
constexpr unsigned rollKeyEnd = 0x23;
constexpr unsigned rollKeyHome = 0x24;
constexpr unsigned rollKeyUp = 0x26;
constexpr unsigned rollKeyDown = 0x28;
constexpr unsigned rollKeyA = 0x41;
constexpr unsigned rollKeyC = 0x43;
constexpr unsigned rollKeyS = 0x53;
constexpr unsigned rollKeyF6 = 0x75;
constexpr unsigned rollKeyShift = 0x10;
constexpr unsigned rollKeyControl = 0x11;
constexpr unsigned rollKeyAlt = 0x12;
constexpr unsigned rollKeyLeftWin = 0x5B;
constexpr unsigned rollKeyRightWin = 0x5C;

// A key-down in the roll window, with Ctrl down or not. Up and Down move the selection by one
// entry (from none: Up selects the newest, Down the oldest in sight), PageUp and PageDown by the
// entries of a client height, Home and End to the oldest and the newest, each scrolled into
// sight; Enter recalls the selected entry; Ctrl+C copies, Ctrl+A selects the whole roll, Ctrl+S
// saves it (not an empty one); Esc and F6 close. Nothing moves on an empty roll.
// Every other key (none) goes on to the calculator, and it clears the selection first, so that
// the next Enter is the calculator's "=" again: Enter with no single entry selected is such a
// key too. Shift, Ctrl, Alt and the Windows keys leave the selection alone (they come before
// Ctrl+C and the typed characters).
rollAction rollKey(rollView& view, const rollLayout& layout, unsigned virtualKey, bool ctrl);
// A turn of the mouse wheel by delta (120 a notch, positive away from the user: toward the
// older entries): rollWheelEntries entry rows a notch, a part of a notch in proportion.
rollAction rollWheel(rollView& view, const rollLayout& layout, int delta);
// A left click at the client point selects the entry there (moved), as a list does; elsewhere
// nothing (handled). A double click on an entry selects and recalls it, as Enter does.
rollAction rollClick(rollView& view, const rollLayout& layout, int x, int y);
rollAction rollDoubleClick(rollView& view, const rollLayout& layout, int x, int y);
// A right click at the client point selects the entry there (if any) before the context menu
// opens; the menu's "Kopyala" is then greyed when nothing is selected.
void rollRightClick(rollView& view, const rollLayout& layout, int x, int y);

// What copying puts on the clipboard: after Ctrl+A the file's lines of the whole roll
// (rollLines); else the selected entry as the roll shows it (rollShownText); empty with no
// selection (the window copies the display then).
std::string rollCopyText(const std::vector<RollEntry>& entries, const rollView& view);

// An entry's calculation as the roll shows it, "12 × 8,75 = 105": its tape and its result, a
// tape that does not end with "=" joined to its result by " = ".
std::string rollShownText(const RollEntry& entry);

// The spoken name of an entry: its tape and result and the time, "12 + 7 = 19, 14:03"; a tape
// that does not end with "=" is joined to its result by " = " ("100 USD→TL = 3.412,34, 14:03").
std::string rollItemName(const RollEntry& entry);
// "14:03", the time an entry shows.
std::string rollClock(const RollTime& t);

// The roll window's outer rectangle beside the main window's outer rectangle `main`, as high and
// at the same top: at its right when `width` pixels fit there within the work area, else at its
// left; where neither side has the room, on the side with more (the right on a tie), narrowed
// to that room but not below `minWidth`. Should even minWidth not fit there, it stands at that
// edge of the work area, minWidth wide, over the side of the main window, and begins below
// `displayBottom` (the screen row below the main window's display), so that it covers the least
// of the keys and never the display.
rect rollPlace(const rect& main, int displayBottom, const rect& work, int width, int minWidth);

// The client width in 96-dpi units of a roll window `pixels` wide at dpi, rounded, within
// kRollWidthMin … kRollWidthMax (what the settings file keeps).
int rollWidthOf(int pixels, double dpi);

}  // namespace kalvora
