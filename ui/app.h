// The application record: the one instance that every window message, command and painting pass
// works on, with the start-up decisions the Windows program takes on it in order, the handlers
// its window procedure calls, the commands, the rate refresh and the clipboard. It decides what
// happens; every request to the system goes through the platform interface, so nothing here
// includes a platform header. Painting lives in paint.h.
//
// Start-up, as the Windows program calls it:
//   app a(platform);                    the record, bound to the platform
//   a.initState(LoadSettings());        calc, settings, theme, key style, relief, font, rates
//   a.initKeys(monitorDpi);             the dpi of the monitor the window opens on (within
//                                       96 … 480), the key table and its layout
//   a.handFace = resolveFace(...);      (a system question, answered by the Windows side)
//   a.applyStartSeason();               the season's theme when seasonal themes are on
//   a.onSystemColors();                 the system's high-contrast mode
//   ... create the window of clientWidth() × clientHeight(), set a.hwnd, show it ...
//   a.startRates();                     the first rate fetch and the 30-second timer
//   ... message loop, each message decoded into one handler call ...
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "calc.h"
#include "http.h"
#include "keys.h"
#include "platform.h"
#include "rates.h"
#include "settings.h"
#include "themes.h"

namespace kalvora {

// Window timers (ids and periods).
constexpr int flashTimer = 1;  // ends the flash of a key pressed on the keyboard
constexpr int rateTimer = 3;   // periodic rate refresh and seasonal theme
constexpr int tipTimer = 4;    // shows the tooltip of the hovered button
constexpr unsigned flashMs = 110;
constexpr unsigned rateMs = 30000;
constexpr unsigned tipMs = 1000;

// The private message with which the rate task reports back (wParam: the user asked for the
// fetch; lParam: it succeeded).
constexpr unsigned ratesReportedMessage = 0x8001;

// Client width and the two client heights, in 96-dpi units.
constexpr int clientWidthUnits = 500;
constexpr int clientHeightUnits = 614;
constexpr int sceneHeightUnits = 680;

struct app {
    explicit app(platform& sys);
    // Waits for a running rate task. The Windows program ends the process without destroying
    // the record, so that a fetch stalled on the network does not delay the exit.
    ~app();
    app(const app&) = delete;
    app& operator=(const app&) = delete;

    // --- The record's fields, in their documented order. ---
    int font_ = 0;     // display font: index into fontNames
    int btnStyle = 0;  // key corners: index into styleNames (1 from start-up on)
    int tip = -1;      // button whose tooltip is shown
    int depth = 0;     // key relief: index into depthNames (2 from start-up on)
    std::string handFace;
    // Background bitmap cache of the pattern and scene themes, owned by painting: an opaque
    // system handle here, with the key it was made for. Freed by onDpiChanged.
    std::uintptr_t patBmp = 0;
    std::string patKey;
    std::uintptr_t hwnd = 0;  // the window, 0 until it exists; set by the Windows program
    double dpi = 0;           // the window's dpi, 96 to 480 (dpi.h); changes with onDpiChanged
    std::unique_ptr<Calc> calc;
    std::unique_ptr<Settings> set;
    int theme = 0;     // index into themes()
    int hover = -1;    // button under the pointer
    int pressed = -1;  // button held down with the left mouse button
    int flash = -1;    // button shown pressed for a moment after a keyboard command
    // Guards rates, rateMsg and loading, which the rate task shares with the main thread; the
    // main thread also changes the fields of set under it, so the task's save copies a
    // consistent record. Held only for those moments, never across a fetch, a file write, a
    // system call or painting.
    std::mutex mu;
    RatesPtr rates;        // never changed once published, only replaced
    std::string rateMsg;   // the rate line under the display
    bool loading = false;  // a rate fetch is running
    // Font cache of painting: face-and-size key to an opaque system handle. Freed by
    // onDpiChanged.
    std::map<std::string, std::uintptr_t> fonts;
    bool tracking = false;  // a mouse-leave notification is requested and not yet delivered
    // The system's high-contrast mode as last read, and the look painting takes from it.
    contrastMode contrast;
    kalvora::theme contrastLook;  // kalvora:: as the field theme above is an index

    // --- What the shell needs besides the documented fields. ---
    platform& sys;
    std::vector<button> btnList;                    // the key table, laid out for dpi
    std::vector<std::uint8_t> clickWav, equalsWav;  // built once, alive for the run
    // The HTTP getter of the rate feeds: WinHTTP in the program, canned bodies in tests. The
    // feeds' addresses are the settings' Truncgil and TCMB.
    HttpGet httpGet;
    // The parts of the client area whose picture changed since the last call, as painting lays
    // the frame out; the Windows program sets it. Unset, every repaint is of the whole window.
    std::function<std::vector<rect>(app&)> changedAreas;
    // A menu or the message box of the program is open (its call has not returned yet): presses
    // from assistive programs are refused meanwhile, and no second menu or box opens.
    bool modal = false;

    // --- Start-up (main thread, before the window exists unless said otherwise). ---
    // A fresh calculator and the loaded settings, then theme, key style, relief, display font
    // and the cached rates with their rate line.
    void initState(Settings loaded);
    // The screen's dpi (within 96 … 480), the key table and its layout, and the two key sounds.
    void initKeys(double screenDpi);
    // The season's theme, when seasonal themes are on; nothing is saved here.
    void applyStartSeason();
    // After the window is shown: the first rate fetch and the periodic timer.
    void startRates();

    // --- Sizes. ---
    int s(double units) const;  // 96-dpi units to device pixels
    int clientWidth() const;
    int clientHeight() const;  // taller while the current theme paints a scene
    // The colours painting uses: the current theme, or the system's in high contrast.
    const kalvora::theme& look() const;

    // --- Handlers the window procedure calls (main thread). ---
    bool onKeyDown(unsigned virtualKey);  // false: not handled, default processing
    void onChar(unsigned utf16Unit);
    void onMouseMove(int x, int y);
    void onLButtonDown(int x, int y);
    void onLButtonUp(int x, int y);
    void onMouseLeave();
    void onTimer(int id);
    void onRatesReported(bool manual, bool ok);
    // The window's dpi changed (it moved to a monitor of another scale, or the scale changed):
    // the new dpi (96 to 480), the key table laid out again, the cached fonts and background
    // bitmap freed so that painting makes them afresh for the new size, hover and tooltip
    // cleared, the window moved to the outer top-left corner (left, top) that the system
    // suggests and fitted to the client size of the new dpi, and a repaint. The calculation,
    // the tape and every setting stay as they are; nothing is saved.
    void onDpiChanged(double newDpi, int left, int top);
    // The system's colours or its high-contrast mode changed (and once at start-up): reads the
    // mode and repaints. Nothing is saved; the chosen theme stays as it is.
    void onSystemColors();
    // Button i pressed by an assistive program: exactly what a click on it does (the click
    // sound, then the command); nothing for an index outside btnList, and nothing while a menu
    // or the message box is open (modal), where a press would run inside its loop.
    void pressButton(int i);
    void hideTip();
    // Asks for a repaint of what changed (changedAreas), or of the whole window.
    void invalidate();

    // --- Commands. ---
    void activate(const std::string& id, bool fromKey);
    void styleStep(int style, int relief);
    void chooseTheme(int i);
    void applySeason();
    void setTheme(int i);
    void setFont(int i);
    void resizeWindow();
    // Writes the settings file with the rates in use (copied under mu, written outside it).
    void save();

    // --- Rates. ---
    void refresh(bool manual);
    void convert(int n);

    // --- Menus, help, clipboard and sound. ---
    int popup(const std::string& anchor, const std::vector<std::string>& texts, int current);
    void fontMenu();
    void themeMenu();
    void settingsMenu();
    std::pair<int, int> buttonMenu();  // (key style, key relief)
    void help();
    void copyDisplay();
    void keySound(const std::string& id);

  private:
    void rateTask(bool manual);
    std::mutex saveMu;  // serialises the writes of the settings file from both threads
    std::thread task;   // the current or last rate task
};

// A fresh calculator: every number zero, every other field empty, false or none.
Calc NewCalc();

}  // namespace kalvora
