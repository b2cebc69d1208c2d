// The application record: the one instance that every window message, command and painting pass
// works on, with the start-up decisions the Windows program takes on it in order, the handlers
// its window procedure calls, the commands, the rate refresh and the clipboard. It decides what
// happens; every request to the system goes through the platform interface, which also holds
// the window, so nothing here includes a platform header. Painting lives in paint/, with caches
// of its own, and reads only the window's view of this record (window_view.h).
//
// Start-up, as the Windows program calls it:
//   app a(platform, httpGet);           the record, bound to the platform and the feeds' getter
//   a.initState(LoadSettings());        calc, settings, theme, key style, relief, font, rates
//   a.initKeys(monitorDpi);             the dpi of the monitor the window opens on (within
//                                       96 … 480), the key table and its layout
//   a.looks.useHandFace(resolveFace(...));  (a system question, answered by the Windows side)
//   a.applyStartSeason();               the season's theme when seasonal themes are on
//   a.onSystemColors();                 the system's high-contrast mode
//   a.fitLayout(work, frameW, frameH);  the layout dpi at which the window fits the work area of
//                                       the monitor it opens on
//   ... create the window of clientWidth() × clientHeight() centred in that work area
//       (centredIn), hand it to the platform ...
//   a.fitToScreen();                    the same again with the frame as the system drew it
//   a.restoreOnTop();                   kept above other windows when it was at the last exit
//   ... show it ...
//   a.startRates();                     the first rate fetch and the 30-second timer
//   ... message loop, each message decoded into one handler call ...
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calc.h"
#include "core/command_table.h"
#include "core/http.h"
#include "core/keys.h"
#include "core/rates.h"
#include "core/settings.h"
#include "core/themes.h"
#include "ui/look_choice.h"
#include "ui/platform.h"
#include "ui/pointer_focus.h"
#include "ui/rate_refresh.h"
#include "ui/roll_state.h"
#include "ui/window_view.h"

namespace kalvora {

struct rollView;

// Window timers (ids and periods).
constexpr int flashTimer = 1;   // ends the flash of a key pressed on the keyboard
constexpr int rateTimer = 3;    // periodic rate refresh and seasonal theme
constexpr int tipTimer = 4;     // shows the tooltip of the hovered button
constexpr int rollTimer = 5;    // opens the roll file once, soon after start-up
constexpr int memoryTimer = 6;  // saves a kept memory and grand total after the key's frame
constexpr unsigned flashMs = 110;
constexpr unsigned rateMs = 30000;
constexpr unsigned tipMs = 1000;
constexpr unsigned rollMs = 2000;
constexpr unsigned memoryMs = 10;  // the shortest a window timer waits

// The private message with which the rate task reports back (wParam: the user asked for the
// fetch; lParam: it succeeded).
constexpr unsigned ratesReportedMessage = 0x8001;

// The controller: it holds the pointer and focus state (pointer_focus.h), the look (look_choice.h)
// and the paper roll (roll_state.h), each a record of its own with the functions that decide over
// it alone, and decides with them, the calculator and the settings what each message does.
struct app {
    // get: the HTTP getter of the rate feeds (none: no fetch gets an answer).
    explicit app(platform& sys, HttpGet get = {});
    // Waits for a running rate task. The Windows program ends the process without destroying
    // the record, so that a fetch stalled on the network does not delay the exit.
    ~app();
    app(const app&) = delete;
    app& operator=(const app&) = delete;

    // --- The calculator, the settings and the layout. ---
    // The dpi the window is laid out for: screenDpi, or lower where the window would not fit the
    // work area at screenDpi (never below 96). Everything measured in device pixels follows it.
    double dpi = 0;
    double screenDpi = 0;  // the dpi of the monitor the window is on, 96 to 480 (dpi.h)
    std::unique_ptr<Calc> calc;
    // The settings as loaded and changed since. Only the main thread changes them, and only
    // through changeSettings, so that a save on the rate task copies a consistent record.
    std::unique_ptr<Settings> set;

    // --- What the shell keeps for the run. ---
    platform& sys;
    pointerFocus pointer;         // where the pointer and the keyboard focus are over the buttons
    lookChoice looks;             // the theme, font, key style and relief, and high contrast
    std::vector<button> btnList;  // the key table, laid out for dpi
    std::vector<std::uint8_t> clickWav, equalsWav;  // built once, alive for the run
    // The HTTP getter of the rate feeds: WinHTTP in the program, canned bodies in tests. The
    // feeds' addresses are the settings' Truncgil and TCMB.
    HttpGet httpGet;
    // The rates in use, the rate line and the background fetch.
    rateRefresh refresher;
    // A menu or the message box of the program is open (its call has not returned yet): presses
    // from assistive programs are refused meanwhile, and no second menu or box opens.
    bool modal = false;

    // --- Start-up (main thread, before the window exists unless said otherwise). ---
    // A fresh calculator and the loaded settings, then theme, key style, relief, display font
    // and the cached rates with their rate line.
    void initState(Settings loaded);
    // The monitor's dpi (within 96 … 480) as screenDpi and layout dpi, the key table and its
    // layout, and the two key sounds.
    void initKeys(double monitorDpi);
    // The season's theme, when seasonal themes are on; nothing is saved here.
    void applyStartSeason();
    // After the window is shown: the first rate fetch and the periodic timer, and the timer
    // that opens the roll file.
    void startRates();

    // --- The window on the screen (the decisions are window_fit.h's). ---
    // Lays the keys out at the largest dpi up to screenDpi at which the window, with a frame of
    // frameW × frameH pixels, fits the work area (screenDpi itself when it fits). A new layout
    // dpi clears hover and tooltip, as a change of dpi does. True when the layout dpi changed.
    bool fitLayout(const rect& work, int frameW, int frameH);
    // The same for the window as it lies (its frame as drawn, the work area of its monitor),
    // resized when the layout changed, then kept on the screen. Nothing before the window exists.
    void fitToScreen();
    // Moves the window up just enough to keep its bottom within the work area of its monitor,
    // its top never above the work area's top.
    void keepOnScreen();
    // The work area changed (the task bar moved or grew, the display's resolution changed):
    // fitToScreen, then a repaint.
    void onWorkAreaChanged();

    // --- Sizes. ---
    int s(double units) const;  // 96-dpi units to device pixels
    int clientWidth() const;
    int clientHeight() const;  // taller while the current theme paints a scene
    int heightUnits() const;   // the same in 96-dpi units

    // --- Handlers the window procedure calls (main thread). ---
    // false: not handled, default processing. repeat: the key is held and the system repeats it
    // (every key repeats its command, except Space, which presses a button once per press).
    bool onKeyDown(unsigned virtualKey, bool repeat = false);
    // A key-up: Space's release presses the button its key-down took (as Windows' push buttons
    // act on the release), so that a menu or box the press opens never gets the Space character
    // that followed the key-down. false: not handled.
    bool onKeyUp(unsigned virtualKey);
    void onChar(unsigned utf16Unit);
    // The context-menu key from the keyboard (the Menu key, Shift+F10): the settings menu at the
    // gear, as Space on the gear opens it.
    void onMenuKey();
    // The system changed the window's keyboard cues (Windows' UI state): the ring shows or hides.
    // Nothing happens when the shell has them so already, as after its own request.
    void onFocusCues(bool shown);
    // The window got or lost the keyboard focus: the ring shows only while it has it.
    void onWindowFocus(bool focused);
    // A screen reader moved the focus: to button i, which then shows the ring, or to the display,
    // which hides it. Nothing for an index outside btnList.
    void focusButton(int i);
    void focusDisplay();
    void onMouseMove(int x, int y);
    void onLButtonDown(int x, int y);
    void onLButtonUp(int x, int y);
    void onMouseLeave();
    void onTimer(int id);
    void onRatesReported(bool manual, bool ok);
    // The window's dpi changed (it moved to a monitor of another scale, or the scale changed):
    // the new dpi (96 to 480) as screenDpi, and as the layout dpi where the window fits the work
    // area of the monitor it moves to at it (else the largest that fits), the key table laid out
    // again (painting makes its fonts and background afresh at the first frame of the new dpi),
    // hover and tooltip cleared, the window moved to the outer top-left corner (left, top) that
    // the system suggests, fitted to the client size of the layout dpi and kept on the screen,
    // and a repaint. The calculation, the tape and every setting stay as they are; nothing is
    // saved.
    void onDpiChanged(double newDpi, int left, int top);
    // The system's colours or its high-contrast mode changed (and once at start-up): reads the
    // mode and repaints. Nothing is saved; the chosen theme stays as it is.
    void onSystemColors();
    // The window is going (closed, or the session ends): a save that waits for its timer is
    // written now.
    void onClosing();
    // Button i pressed by an assistive program: exactly what a click on it does (the click
    // sound, then the command); nothing for an index outside btnList, and nothing while a menu
    // or the message box is open (modal), where a press would run inside its loop.
    void pressButton(int i);
    void hideTip();
    // Asks for a repaint: the Windows side repaints what its last view and the new one
    // (window_view.h) tell apart.
    void invalidate();

    // --- Commands. ---
    // Carries out a command given from the keyboard (fromKey: with its sound and flash, as the
    // command table says) or by a button (the click sounded at the press). The engine's keys go
    // to Calc::Press by their identifiers.
    void activate(command c, bool fromKey);
    // The command of a key identifier (a button's ID); nothing for an identifier of no command.
    void activate(std::string_view id, bool fromKey);
    void styleStep(keyStyle style, keyRelief relief);
    void chooseTheme(int i);
    void applySeason();
    void setTheme(int i);
    void setFont(displayFace face);
    void resizeWindow();
    // Changes the settings record on the main thread, under the lock a save copies it with.
    void changeSettings(const std::function<void(Settings&)>& change);
    // Writes the settings file with the rates in use (both copied first, written outside any
    // lock). Called on the main thread and on the rate task's.
    void save();

    // The status line: the engine writes its own messages into Info; the shell's go through
    // here alone, so there is one place that says what the line shows. The next key the engine
    // takes clears it, as it does its own.
    void say(std::string text);

    // --- Rates. ---
    void refresh(bool manual);
    void convert(int n);

    // --- Menus, help, clipboard and sound. ---
    int popup(const std::string& anchor, const std::vector<std::string>& texts, int current);
    void fontMenu();
    void themeMenu();
    void settingsMenu();
    std::pair<keyStyle, keyRelief> buttonMenu();
    void help();
    void copyDisplay();
    // Ctrl+V and Shift+Insert: the clipboard's text, when it is one number, entered as if typed
    // (ReadPasted, Calc::Type); otherwise the status line says why and nothing else changes.
    // Silent, and ignored in the error state like every other key.
    void pasteNumber();
    void keySound(command c);

    // --- Staying on top, and memory and grand total kept across runs (the settings menu). ---
    // "Her zaman üstte" and Ctrl+T: the window kept above other windows, or not. Saved.
    void setOnTop(bool on);
    // At start-up, once the window exists: on top again when it was at the last exit.
    void restoreOnTop();
    // "Belleği ve GT'yi sakla": while on, Mem and GT are written to the settings file whenever
    // they change and come back at the next start-up. Saved.
    void setKeepMemory(bool on);
    // After every command: when kept Mem or GT changed, the settings take them and a save
    // follows on the memory timer, after the key's frame, never on the key's own path.
    void keepMemory();

    // --- The paper roll (its state: roll_state.h; the window's view: roll_view.h). ---
    rollState roll;
    // After every Press and Convert: the calculation the engine finished, if any, written to the
    // roll with the local time (unless the recording is off); a roll that cannot be written says
    // so once a run, in the status line.
    void recordFinished();
    // F6 in the main window: opens the roll window, or gives the open one the keyboard focus.
    void toggleRoll();
    // Opens or closes the roll window (F6 and Esc in the roll close it; a click on the tape line
    // opens it). Saved at once.
    void showRoll(bool shown);
    // At start-up, after the main window is shown: the roll window again when it was open.
    // Nothing is saved.
    void restoreRoll();
    // Entry i of the roll (recalled with a click or Enter in the roll window): its result on the
    // display as a recalled number, as "mr" puts the memory there. Nothing for "HATA" or an
    // index outside the entries.
    void recallEntry(int i);
    // Empties the roll and its file (the roll window asked the user first).
    void clearRoll();
    // The user dragged the roll window to a client width of `units` (96-dpi units, as
    // rollWidthOf gives them): kept for the next opening and start-up, saved when it changed.
    void setRollWidth(int units);
    // "Dosyaya kaydet…" and Ctrl+S in the roll window, once the user chose the file (UTF-8
    // path): the entries as CSV for a spreadsheet (roll_csv.h), through a temporary file that
    // then replaces the file, so a failed write leaves an old file whole. The status line says
    // "Rulo kaydedildi: " and the file's name, or "Rulo dosyaya kaydedilemedi.". True when
    // written.
    bool saveRoll(const std::string& path, const std::vector<RollEntry>& entries);
    // "Dosyaya kaydet…" and Ctrl+S in the roll window: the save dialog offers
    // "Kalvora-rulo-YYYY-MM-DD.csv" (today), then saveRoll writes the whole roll there. Nothing
    // for an empty roll, a cancelled dialog, or while another menu or box is open.
    void saveRollAs();
    // The roll window's context menu at its client point (x, y), for what the view has
    // selected: "Kopyala" (the selection, greyed without one), "Tümünü kopyala" and "Ruloyu
    // temizle" (greyed on an empty roll), the last after a Yes to the question. Modal while the
    // menu and the question are open; nothing while another menu or box is.
    void rollMenu(const rollView& view, int x, int y);
    // Ctrl+C in the roll window and "Kopyala": the view's selection to the clipboard as the roll
    // shows it (after Ctrl+A the file's lines); without one, the display as copyDisplay copies
    // it (the menu's row is greyed then).
    void copyRollSelection(const rollView& view);
    // The settings menu's "Kağıt rulo kaydı": on, entries are written; off, nothing is. Saved.
    void setRollRecording(bool on);

    // --- The decimal selector, the rounding switch and the KDV rate (decimal_commands.cpp). ---
    // Each applies from the calculator's next result on, says so in the status line and is
    // saved at once; a value outside its table (a rate validKdvRate refuses) changes nothing.
    void setDecimals(decimalMode mode);
    void setRounding(roundingMode rounding);
    void setKdvRate(const Rat& rate);
    // F7, Shift+F7, F8: F → 0 → 2 → 3 → 4 → A → F; 5/4 → up → down → 5/4; %1 → %10 → %20 → %1
    // (a rate of the user's own steps to %1).
    void stepDecimals();
    void stepRounding();
    void stepKdvRate();
    // The settings menu's submenus "Ondalık basamak", "Yuvarlama" and "KDV oranı", each with a
    // check on the current choice, and what choosing one of their items does (false: the id is
    // none of theirs). "Ekrandaki sayı (%…)" takes the number on display as the rate.
    menuItem decimalsMenu() const;
    menuItem roundingMenu() const;
    menuItem kdvMenu() const;
    bool chooseDecimalItem(int id);

  private:
    int spaceHeld = -1;              // the button Space went down on, pressed at its release
    bool memorySavePending = false;  // the memory timer runs for a save of Mem and GT
    void moveFocus(int step);
    // Shows or hides the keyboard cues and tells the system; the caller asks for the repaint.
    void setFocusCues(bool shown);
    // Button i pressed from the keyboard: the key sound and the flash, then what a click does.
    void keyPress(int i);
    // Space let go of (or the focus moved away) before its release pressed anything.
    void dropSpace();

    std::mutex setMu;   // guards the fields of set while changed and while copied for a save
    std::mutex saveMu;  // serialises the writes of the settings file from both threads
};

// A fresh calculator: every number zero, every other field empty, false or none.
Calc NewCalc();

}  // namespace kalvora
