// The roll window's face to screen readers: an IAccessible for its client area, a list
// (ROLE_SYSTEM_LIST, named "Kağıt rulo") whose items (ROLE_SYSTEM_LISTITEM) are the roll's entries,
// oldest first, each named by rollItemName ("12 + 7 = 19, 14:03"), selectable and focusable, the
// selected one selected and focused; a reader's default action on an item recalls it. Events tell
// readers of a moved selection and of a new entry. Main thread only, as accessible_win.h.
#pragma once

#include <windows.h>

namespace kalvora {

struct app;
struct rollWindow;

// The private message that a reader's default action posts to the roll window: wParam is the
// entry's index. rollAccessibleMessage handles it on the window's thread after the COM call has
// returned (a recall while a menu or the message box is open is dropped).
constexpr UINT rollRecallMessage = 0x8010;

// WM_GETOBJECT for OBJID_CLIENT of the roll window (and the private message its default action
// posts): true with the answer in result; false for every other message.
bool rollAccessibleMessage(HWND hwnd, app& a, rollWindow& w, UINT message, WPARAM wParam,
                           LPARAM lParam, LRESULT& result);

// The selection moved to entry: selection and focus events on its item; -1 when no entry or the
// whole roll (Ctrl+A) is selected: the list's selection changed, and it holds the focus itself.
void rollAccessibleSelected(HWND hwnd, int entry);
// An entry was added at the end: the event that makes a reader announce it.
void rollAccessibleAdded(HWND hwnd, int entry);
// The entries were replaced (emptied, or loaded afresh): the list's children changed.
void rollAccessibleReset(HWND hwnd);
// WM_DESTROY: the object is cut off from the window; its methods fail from then on.
void rollAccessibleDestroyed(HWND hwnd);

}  // namespace kalvora
