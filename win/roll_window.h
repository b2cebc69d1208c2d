// The roll window ("Kağıt rulo"): an owned, resizable window beside the main window that shows
// the paper roll (app::roll) as paint/roll_paint.h paints it, scrolls, selects, recalls and
// copies its entries by roll_view.h's decisions, offers them to screen readers as a list
// (roll_accessible.h) and keeps itself sharp at its own dpi. The application record opens and
// closes it through the platform (showRoll, rollChanged); this side asks the system and hands
// the answers over, on the main thread.
#pragma once

#include <windows.h>

#include <cstddef>

#include "paint_cache.h"
#include "roll_view.h"

namespace kalvora {

struct app;

// The one roll window of the program and what it shows.
struct rollWindow {
    HWND hwnd = nullptr;  // null until it first opens
    rollView view;
    rollLayout layout;           // of app::roll's entries at view.dpi
    std::size_t shownAdded = 0;  // app::roll.added() when the layout was last made
    paintCache frames;           // the roll's own fonts
};
rollWindow& theRollWindow();

// Registers the window class once; the roll window's owner is `owner` (the main window).
void registerRollWindow(HINSTANCE module, HWND owner, app& a);

// What the platform's showRoll and rollChanged ask for.
void showRollWindow(bool shown);
void rollWindowChanged();

LRESULT CALLBACK rollWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kalvora
