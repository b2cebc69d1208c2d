// The roll window ("Kağıt rulo"): an owned, resizable window beside the main window that shows
// the paper roll (app::roll) as paint/roll_paint.h paints it, scrolls, selects, recalls and
// copies its entries by roll_view.h's decisions, offers them to screen readers as a list
// (roll_accessible.h) and keeps itself sharp at its own dpi. The application record opens and
// closes it through the platform (showRoll, rollChanged), and shows its context menu and the
// clear-roll question through it (rollPopupMenu, rollQuestion); this side asks the system and
// hands the answers over, on the main thread.
//
// The keyboard: opened by F6 (or a click on the tape line) it takes the focus, so that its own
// keys work at once; every key it does not answer itself (digits, operators, Backspace, the
// function keys, Enter with no entry selected) goes on to the application record, so typing a
// calculation goes on as if the main window had the focus. Opened again at start-up it leaves
// the focus where it is. A recall (Enter on the selection, a double click) hands the focus back
// to the main window, where the calculation goes on.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "paint/paint_cache.h"
#include "ui/platform.h"
#include "ui/roll_view.h"

namespace kalvora {

struct app;

// The one roll window of the program and what it shows.
struct rollWindow {
    HWND hwnd = nullptr;  // null until it first opens
    rollView view;
    rollLayout layout;           // of app::roll's entries at view.dpi
    std::size_t shownAdded = 0;  // app::roll.added() when the layout was last made
    paintCache frames;           // the roll's own fonts
    // The scroll bar's range, page and position as last set (-1: never); it is brought up to
    // date after the paper is painted.
    // The dpi of the monitor the window is on (from WM_DPICHANGED once it moved), which the
    // view's dpi is scaled from; and the client width as last placed, against which a drag is
    // told from a move.
    unsigned monitorDpi = 0;
    int openedWidth = 0;
    int barMax = -1;
    int barPage = -1;
    int barPos = -1;
};
rollWindow& theRollWindow();

// Registers the window class once; the roll window's owner is `owner` (the main window). Called
// again with another owner (as the tests do), a roll window of the old owner is destroyed.
void registerRollWindow(HINSTANCE module, HWND owner, app& a);

// What the platform's showRoll and rollChanged ask for. Opening shows the window beside the
// owner (rollPlace), laid out afresh, scrolled to the newest entry, with no selection, and
// gives it the focus; closing hides it (the window is kept for the next opening).
void showRollWindow(bool shown);
void rollWindowChanged();
// The open roll window takes the keyboard focus (nothing when it is closed).
void focusRollWindow();
// What the platform's rollPopupMenu and rollQuestion ask for: a menu owned by the roll window at
// its client point, and a Yes/No question over it (No the default). Without the window: 0, No.
int rollWindowMenu(const std::vector<menuItem>& items, int x, int y);
bool rollWindowQuestion(const std::string& text, const std::string& caption);
// What the platform's rollSavePath asks for: the save dialog over the roll window
// (save_dialog.h); none without the window.
std::optional<std::string> rollWindowSavePath(const std::string& offeredName);

// At start-up (app::restoreRoll): the roll window again when it was open, without taking the
// focus from the main window.
void restoreRollWindow(app& a);

LRESULT CALLBACK rollWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kalvora
