// The shell's platform interface on Win32: timers, repaint, capture and leave tracking on the
// main window, the keyboard state, the keyboard cues, resizing and moving, where the window lies
// and the work area of a monitor, keeping it on top, the rate task's completion message, the local
// time, sound through winmm (loaded by name, optional), the clipboard, pop-up menus, the message
// box, the high-contrast mode with the system's colours, and the roll window's opening, closing and
// changes (roll_window.h). It carries requests out; what to ask and when is the shell's decision.
#pragma once

#include <windows.h>

#include <atomic>
#include <vector>

#include "ui/platform.h"

namespace kalvora {
class repaintWatch;
}

namespace kalvora {

class winPlatform : public platform {
  public:
    // The window that the requests act on; none until start-up has created it.
    void setWindow(HWND hwnd) { window.store(hwnd); }
    HWND windowHandle() const { return window.load(); }
    // The main window's views: each invalidate repaints what the record's view (bound_context.h)
    // shows differently from the last one the watch kept; without a watch, the whole window.
    void watchRepaints(repaintWatch* watch) { repaints = watch; }

    void setTimer(int id, unsigned milliseconds) override;
    void killTimer(int id) override;
    void invalidate() override;
    void invalidateRect(int left, int top, int right, int bottom) override;
    void setCapture() override;
    void releaseCapture() override;
    void trackLeave() override;
    bool ctrlDown() override;
    bool shiftDown() override;
    void showFocusCues(bool shown) override;
    void resizeClient(int width, int height) override;
    void moveClient(int left, int top, int width, int height) override;
    windowPlace place() override;
    rect workAreaAt(int x, int y) override;
    void postRatesReported(bool manual, bool ok) override;
    std::tm localTime() override;
    void playSound(const std::vector<std::uint8_t>& wav) override;
    // Asks the system whether it has a wave output device, for the sounds that follow: once at
    // start-up, after the window is on the screen, and again whenever the system's devices
    // change (WM_DEVICECHANGE). Under Wine the question costs about a millisecond, too much for
    // every key.
    void findSoundOutput();
    bool setClipboardText(const std::string& utf8) override;
    std::optional<std::string> clipboardText() override;
    void setTopmost(bool on) override;
    int popupMenu(const std::vector<menuItem>& items, int x, int y) override;
    void messageBox(const std::string& text, const std::string& caption) override;
    int rollPopupMenu(const std::vector<menuItem>& items, int x, int y) override;
    bool rollQuestion(const std::string& text, const std::string& caption) override;
    std::optional<std::string> rollSavePath(const std::string& offeredName) override;
    contrastMode highContrast() override;
    void showRoll(bool shown) override;
    void rollChanged() override;
    void focusRoll() override;

  private:
    // Read by the rate task's thread when it posts; written once on the main thread.
    std::atomic<HWND> window{nullptr};
    repaintWatch* repaints = nullptr;  // main thread only
    bool soundOutput = false;          // main thread only
};

// The calendar fields of a SYSTEMTIME as the C library's broken-down time (tm_isdst unknown).
std::tm tmFromSystemTime(const SYSTEMTIME& t);

// Copies a UTF-8 text to the clipboard as CF_UNICODETEXT, owned by the window. False, with the
// clipboard left as it was, when the clipboard cannot be opened, the text holds a zero character
// or the memory cannot be had.
bool copyToClipboard(HWND owner, const std::string& utf8);

// The clipboard's Unicode text, up to its first zero character; none when it holds no text or
// cannot be opened.
std::optional<std::string> clipboardTextOf(HWND owner);

// A modal pop-up menu of the items, owned by the window, with its top-left corner at the screen
// point: the id of the chosen row, 0 when it was dismissed. The menu is destroyed afterwards.
int trackMenu(HWND owner, const std::vector<menuItem>& items, POINT screen);

}  // namespace kalvora
