// The shell's requests to the system: window timers, repaint, mouse capture and leave tracking,
// the state of Ctrl and Shift, the keyboard cues, fitting and moving the window to a client size,
// where the window lies and the work area of its monitor, keeping it on top, the completion message
// of the rate task, the local time, sound, the clipboard, pop-up menus, the message box and the
// high-contrast mode. The shell decides what to ask and when; an implementation only carries the
// request out (Win32 in the program, a recording fake in the tests) on the window it holds, and
// does nothing that needs the window before the window exists. No platform header is included
// here.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/color.h"
#include "core/rect.h"

namespace kalvora {

// One row of a pop-up menu. A separator carries no text and id 0; a greyed row cannot be chosen.
struct menuItem {
    int id = 0;
    std::string text;  // UTF-8
    bool checked = false;
    bool separator = false;
    bool grayed = false;
    std::vector<menuItem> items;  // a submenu's items (its own id is then unused)
};

// A row that can be chosen, with its check mark.
inline menuItem choice(int id, std::string text, bool checked) {
    menuItem m;
    m.id = id;
    m.text = std::move(text);
    m.checked = checked;
    return m;
}

// The system's colours for high-contrast painting (Windows' window, window text, button face,
// button text, highlight, highlight text and grey text colours).
struct systemColors {
    colorref window = 0;
    colorref windowText = 0;
    colorref buttonFace = 0;
    colorref buttonText = 0;
    colorref highlight = 0;
    colorref highlightText = 0;
    colorref grayText = 0;
};

// Where the window lies, in screen pixels: its outer rectangle, the size its frame adds to the
// client area (outer less client), and the work area of the monitor that holds most of it (the
// screen less the task bar and docked bars). All zero before the window exists.
struct windowPlace {
    rect outer;
    int frameW = 0;
    int frameH = 0;
    rect work;
};

// Whether the user has the system's high-contrast mode on, and its colours.
struct contrastMode {
    bool on = false;
    systemColors colors;
};

class platform {
  public:
    virtual ~platform() = default;

    // A timer on the window with no callback, arriving as a timer message with this id. Setting
    // a timer that is already running restarts it.
    virtual void setTimer(int id, unsigned milliseconds) = 0;
    virtual void killTimer(int id) = 0;

    // The window's view (window_view.h) may have changed: a repaint, without erasing the
    // background, of what it shows differently from the last view the platform kept, or of the
    // whole client area where it keeps none.
    virtual void invalidate() = 0;
    // Repaint of the rectangle of the client area (right and bottom exclusive), without erasing.
    virtual void invalidateRect(int left, int top, int right, int bottom) = 0;

    // Mouse capture, so that the button release arrives even outside the window.
    virtual void setCapture() = 0;
    virtual void releaseCapture() = 0;

    // Asks for one mouse-leave notification (delivered as the shell's onMouseLeave).
    virtual void trackLeave() = 0;

    // The high bit of the key state of Ctrl and of Shift, at the time of the current message.
    virtual bool ctrlDown() = 0;
    virtual bool shiftDown() = 0;

    // Tells the system whether the window now shows its keyboard focus (Windows' keyboard cues),
    // so that it keeps the window's cue state as the shell has it. The shell has already
    // changed its own state; an answer that comes back from the system changes nothing more.
    virtual void showFocusCues(bool shown) = 0;

    // Fits the window to a client area of width × height device pixels with the window's fixed
    // style, keeping its top-left corner and z-order. Nothing happens before the window exists.
    virtual void resizeClient(int width, int height) = 0;
    // The same, with the window's outer top-left corner moved to the screen point (left, top)
    // first; the frame is the one of the window's current dpi.
    virtual void moveClient(int left, int top, int width, int height) = 0;

    // Where the window lies now (all zero before it exists).
    virtual windowPlace place() = 0;
    // The work area of the monitor that holds the screen point, or of the nearest one.
    virtual rect workAreaAt(int x, int y) = 0;

    // Posts (never sends) the rates-reported message to the window: manual is true when the user
    // asked for the fetch, ok when it succeeded. Called from the rate task's thread.
    virtual void postRatesReported(bool manual, bool ok) = 0;

    // The current local date and time.
    virtual std::tm localTime() = 0;

    // Starts asynchronous playback of a WAV image from memory. The caller keeps the image alive
    // for the whole run; a missing sound service or device plays nothing.
    virtual void playSound(const std::vector<std::uint8_t>& wav) = 0;

    // Replaces the clipboard's content with the text as Unicode text. False when the clipboard
    // could not be opened or the memory not allocated; nothing is copied then.
    virtual bool setClipboardText(const std::string& utf8) = 0;
    // The clipboard's Unicode text (up to its first zero character); none when it holds no text
    // or cannot be opened.
    virtual std::optional<std::string> clipboardText() = 0;

    // Keeps the window above every window that is not itself kept on top, or lets it go back
    // among them. Nothing happens before the window exists.
    virtual void setTopmost(bool on) = 0;

    // Shows a modal pop-up menu with its top-left corner at the client point (x, y) and returns
    // the id of the chosen row, 0 when it was dismissed. The menu is destroyed afterwards.
    virtual int popupMenu(const std::vector<menuItem>& items, int x, int y) = 0;

    // A modal message box with an information icon and one OK button, wholly within the work
    // area of the window's monitor (a scrolling box of the program's own where the system's
    // would not fit).
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;

    // The roll window's own: a modal pop-up menu owned by it, with its top-left corner at its
    // client point (x, y), answered as popupMenu answers; and a modal question over it with a
    // question icon, Yes and No (No the default), true for Yes. Without a roll window the menu
    // is dismissed and the answer is No.
    virtual int rollPopupMenu(const std::vector<menuItem>& items, int x, int y) = 0;
    virtual bool rollQuestion(const std::string& text, const std::string& caption) = 0;
    // The system's save dialog over the roll window, for a CSV file, in the user's Documents
    // folder with the name offered: the UTF-8 path chosen, none when it was cancelled (or there
    // is no roll window).
    virtual std::optional<std::string> rollSavePath(const std::string& offeredName) = 0;

    // The high-contrast mode as the system has it now, with the colours it asks for.
    virtual contrastMode highContrast() = 0;

    // Opens the roll window beside the main window (made at its first opening, with the entries
    // of app::roll, scrolled to the newest) or closes it.
    virtual void showRoll(bool shown) = 0;
    // The roll's entries changed (one added at the end, or the roll emptied): an open roll window
    // lays them out again, shows the newest and tells screen readers. Nothing when it is closed.
    virtual void rollChanged() = 0;
    // Gives the open roll window the keyboard focus (F6 in the main window while it is open).
    virtual void focusRoll() = 0;
};

}  // namespace kalvora
