// The window's face to screen readers: an IAccessible for the client area (name "Kalvora")
// whose 46 simple children are the shell's accessibility nodes, handed out for WM_GETOBJECT, and
// the events (NotifyWinEvent) that tell a reader what changed after each message. What the
// nodes are and which of them changed is the shell's model (accessibility.h); this side only
// answers MSAA's questions with it. The window procedure calls the two functions below; both run
// on the window's thread, and so do all calls into the object (it lives in that thread's
// apartment).
#pragma once

#include <windows.h>

namespace kalvora {

struct app;

// The private message that a reader's default action posts: wParam is the button's index. It is
// handled on the window's thread after the COM call has returned, never inside it.
constexpr UINT accessibleInvokeMessage = 0x8002;

// Handles the messages that are accessibility's own (WM_GETOBJECT for OBJID_CLIENT, the invoke
// message): true with the answer in result, false for every other message.
bool accessibleMessage(HWND hwnd, app& a, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result);

// After the window has handled a message: the events for every node that changed since the
// last call (none when nothing changed), a location change of every node after WM_SIZE, a focus
// event when the reader's focus moved (accFocus) and when the window gets the keyboard focus; after
// WM_DESTROY the object is cut off from the window, and its methods fail from then on.
void accessibleAfterMessage(HWND hwnd, app& a, UINT message);

}  // namespace kalvora
