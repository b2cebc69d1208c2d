#!/usr/bin/env python3
"""End-to-end tests of Kalvora.exe under Wine and Xvfb: the real program, started from a fresh
folder, driven with xdotool and watched through its window, its clipboard text and its
settings file.

Usage: run_e2e.py --exe PATH/Kalvora.exe --input PATH/e2e_tool.exe --frame PATH/e2e_frame.exe
                  --reader PATH/e2e_reader.exe
                  [--feed-server PATH/feed_server.py] [--fixtures DIR] [-k SUBSTRING]...
                  [--faults SUBSTRING]... [--keep]

  --input       the MinGW helper that types, sets the clipboard and trusts a root inside Wine
                (tests/e2e/e2e_tool.cpp)
  --frame       the MinGW helper that paints the frames the window is compared with
                (tests/e2e/e2e_frame.cpp)
  --reader      the MinGW screen reader that reads and drives the window through MSAA
                (tests/e2e/e2e_reader.cpp)
  --faults      run only the feed fault cases whose name contains it (repeatable)

  -k SUBSTRING  run only the tests whose name contains it (repeatable)
  --keep        leave the temporary folder (prefix, app folders) for a look afterwards

One Wine prefix and one display serve the whole run; each test starts the program from its own
folder. Exit status 0 when every test passed. Needs wine, Xvfb, xdotool and ImageMagick's
import (scripts/deps installs them).
"""

import argparse
import os
import signal
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import feed_faults  # noqa: E402
from harness import (KEYS, App, Failure, FeedServer, Screenshot, Stage, client_rect,  # noqa: E402
                     key_centre, scaled, wait_until)

# No test may reach the real feeds: every settings file points them at a port where nothing
# listens, unless the test serves feeds itself.
DEAD_FEEDS = "truncgil=http://127.0.0.1:9\r\ntcmb=http://127.0.0.1:9\r\n"

CASES = []


def case(dpi=96):
    def register(fn):
        CASES.append((fn.__name__, dpi, fn))
        return fn
    return register


def check(condition, message):
    if not condition:
        raise Failure(message)


def equal(got, want, what):
    if got != want:
        raise Failure(f"{what}: got {got!r}, want {want!r}")


# --- window size and place ------------------------------------------------------------------

KOYU_GRI_BODY = (0x4B, 0x48, 0x44)  # the default theme's flat background


def measure_client(stage, app):
    """The client rectangle from a screenshot; remembers the frame for clicks at this dpi."""
    window = app.geometry()
    shot = stage.screenshot()
    left, top, w, h = client_rect(shot, window)
    stage.frames[stage.dpi] = (left, top, window[2] - w, window[3] - h)
    return window, (w, h), shot.pixel(window[0] + left + 2, window[1] + top + 2)


def size_and_place(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        window, client, corner = measure_client(stage, app)
        equal(client, (scaled(stage.dpi, 500), scaled(stage.dpi, 614)), "client size")
        equal(corner, KOYU_GRI_BODY, "background of the default theme")
        x, y, w, h = window
        sw, sh = stage.screen
        equal((x, y), ((sw - w) // 2, max(0, (sh - h) // 2)), "window corner (centred)")


def scene_resizes_in_place(stage):
    # "Füme" is followed by the scene theme "Gece", which is followed by "Kavuniçi".
    with App(stage, ini="tema=Füme\r\n" + DEAD_FEEDS) as app:
        x, y, w, h = app.geometry()
        extra_w, extra_h = stage.frames[stage.dpi][2:]
        equal((w - extra_w, h - extra_h), (scaled(stage.dpi, 500), scaled(stage.dpi, 614)),
              "client size before")
        stage.keys("F2")
        app.wait_setting("tema", "Gece")
        grown = wait_until("the taller window", lambda: (lambda g: g if g[3] != h else None)(
            app.geometry()), 5)
        equal((grown[0], grown[1]), (x, y), "top-left corner after growing")
        equal((grown[2] - extra_w, grown[3] - extra_h),
              (scaled(stage.dpi, 500), scaled(stage.dpi, 680)), "client size of a scene theme")
        stage.keys("F2")
        app.wait_setting("tema", "Kavuniçi")
        back = wait_until("the shorter window", lambda: (lambda g: g if g[3] == h else None)(
            app.geometry()), 5)
        equal(back, (x, y, w, h), "window after leaving the scene theme")


@case(dpi=96)
def client_area_500_by_614_centred_at_96_dpi(stage):
    size_and_place(stage)


@case(dpi=96)
def scene_theme_makes_it_680_high_at_the_same_corner_at_96_dpi(stage):
    scene_resizes_in_place(stage)


@case(dpi=120)
def client_area_625_by_768_centred_at_120_dpi(stage):
    size_and_place(stage)


@case(dpi=120)
def scene_theme_makes_it_850_high_at_the_same_corner_at_120_dpi(stage):
    scene_resizes_in_place(stage)


# --- the window on the screen ------------------------------------------------------------------
# Wine without a window manager has no task bar: the work area is the whole screen.

def fitted_dpi(stage, height_units, frame_h):
    """The largest whole dpi up to the stage's at which a client area of height_units, with the
    frame, fits the screen's height (the stage's dpi itself when it fits); never below 96."""
    sh = stage.screen[1]
    if scaled(stage.dpi, height_units) + frame_h <= sh:
        return stage.dpi
    return next((d for d in range(stage.dpi - 1, 96, -1)
                 if scaled(d, height_units) + frame_h <= sh), 96)


def on_screen(stage, window, what):
    x, y, w, h = window
    sw, sh = stage.screen
    check(y >= 0 and y + h <= sh, f"{what}: the window at y = {y}..{y + h} leaves the "
          f"{sh}-pixel screen")


def keys_answer_at(stage, app, dpi):
    """12 + 7 = clicked at the keys' places in a layout for dpi."""
    stage.keys("Escape")
    for key in ["1", "2", "+", "7", "="]:
        app.click(*key_centre(dpi, key))
    equal(app.copy(), "19", f"clicks 1 2 + 7 = at the keys of a {dpi}-dpi layout")


@case(dpi=144)
def a_scene_too_tall_for_1280_by_1024_at_144_dpi_is_laid_out_to_fit(stage):
    # The plain theme fits at 144 dpi, centred as before (and gives the frame Wine draws).
    size_and_place(stage)
    extra_w, extra_h = stage.frames[stage.dpi][2:]
    sw, sh = stage.screen
    fit = fitted_dpi(stage, 680, extra_h)
    check(fit < stage.dpi, f"a scene at {stage.dpi} dpi should not fit {sh} pixels")
    # A scene theme from the start: laid out at the largest dpi that fits, centred.
    with App(stage, ini="tema=Gece\r\n" + DEAD_FEEDS) as app:
        x, y, w, h = app.geometry()
        equal((w - extra_w, h - extra_h), (scaled(fit, 500), scaled(fit, 680)),
              f"client size of a scene laid out at {fit} dpi")
        on_screen(stage, (x, y, w, h), "a scene at start")
        equal((x, y), ((sw - w) // 2, max(0, (sh - h) // 2)), "window corner (centred)")
        keys_answer_at(stage, app, fit)
    # A plain theme first, then the scene after it (F2): the scene's layout, the window moved up
    # just enough; then the plain theme after the scene: the monitor's dpi again.
    with App(stage, ini="tema=Füme\r\n" + DEAD_FEEDS) as app:
        x, y, w, h = app.geometry()
        equal((w - extra_w, h - extra_h), (scaled(stage.dpi, 500), scaled(stage.dpi, 614)),
              "client size of a plain theme")
        stage.keys("F2")
        app.wait_setting("tema", "Gece")
        grown = wait_until("the scene's window", lambda: (lambda g: g if g[3] != h else None)(
            app.geometry()), 5)
        equal((grown[2] - extra_w, grown[3] - extra_h), (scaled(fit, 500), scaled(fit, 680)),
              f"client size after F2 to a scene, laid out at {fit} dpi")
        on_screen(stage, grown, "after F2 to a scene")
        equal((grown[0], grown[1]), (x, min(y, sh - grown[3])), "corner after F2 (moved up)")
        keys_answer_at(stage, app, fit)
        stage.keys("F2")
        app.wait_setting("tema", "Kavuniçi")
        back = wait_until("the plain theme's window", lambda: (lambda g: g if g[3] != grown[3]
                                                                else None)(app.geometry()), 5)
        equal(back, (grown[0], grown[1], w, h), "window after leaving the scene")
        keys_answer_at(stage, app, stage.dpi)


@case(dpi=168)
def a_window_too_tall_for_1280_by_1024_at_168_dpi_is_laid_out_to_fit(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        window, (cw, ch), _ = measure_client(stage, app)
        left, top, _, extra_h = stage.frames[stage.dpi]
        shot = stage.screenshot()
        x, y, w, h = window
        fit = fitted_dpi(stage, 614, extra_h)
        check(fit < stage.dpi, f"the window at {stage.dpi} dpi should not fit")
        equal((cw, ch), (scaled(fit, 500), scaled(fit, 614)),
              f"client size laid out at {fit} dpi")
        on_screen(stage, window, "at start")
        sw, sh = stage.screen
        equal((x, y), ((sw - w) // 2, max(0, (sh - h) // 2)), "window corner (centred)")
        # Every key where a layout at that dpi puts it, the last row on the screen.
        for key in ("7", "=", "ac"):
            check_face(shot, (x + left, y + top), fit, key)
        keys_answer_at(stage, app, fit)


def season_theme(now):
    k = 100 * now.tm_mon + now.tm_mday
    return ("Bahar" if 315 <= k <= 515 else "Yaz" if 516 <= k <= 915 else
            "Sonbahar" if 916 <= k <= 1125 else "Kış")


# The theme that F2 steps to from each season's scene theme (the table's Turkish order).
AFTER_SEASON = {"Bahar": "Beyaz", "Yaz": "Yeşil", "Sonbahar": "Turkuaz", "Kış": "Kiremit"}


@case()
def seasonal_theme_is_in_place_before_the_window_opens(stage):
    # The season's theme is a scene, so the window must open 680 high and centred for it.
    with App(stage, ini="mevsim=1\r\ntema=Beyaz\r\n" + DEAD_FEEDS) as app:
        season = season_theme(time.localtime())
        x, y, w, h = app.geometry()
        extra_w, extra_h = stage.frames[stage.dpi][2:]
        equal((w - extra_w, h - extra_h), (scaled(stage.dpi, 500), scaled(stage.dpi, 680)),
              "client size with the season's scene theme")
        sw, sh = stage.screen
        equal((x, y), ((sw - w) // 2, max(0, (sh - h) // 2)), "window corner (centred)")
        stage.keys("F3")
        app.wait_setting("yazi", "1")
        equal((app.setting_lines().get("tema"), app.setting_lines().get("mevsim")),
              (season, "1"), "the season's name reaches the file with the next save")
        # Picking a theme turns the seasonal choice off.
        stage.keys("F2")
        app.wait_setting("mevsim", "0")
        equal(app.setting_lines().get("tema"), AFTER_SEASON[season], "theme after F2")


# --- keys and clicks ---------------------------------------------------------------------------

def result_of(stage, app, typed=None, keys=()):
    """Esc, then the typed text and the named keys; the copied display value. Text beyond ASCII
    goes with its Esc through SendInput, so both arrive in the order they were sent."""
    if typed and not typed.isascii():
        stage.send("key:Escape", "text:" + typed)
    else:
        stage.keys("Escape")
        if typed:
            stage.type(typed)
    if keys:
        stage.keys(*keys)
    return app.copy()


@case()
def typed_keys_compute(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        equal(result_of(stage, app, "12+7="), "19", "12+7= then Ctrl+C")
        # Character map: each row is the text typed and the value then shown.
        rows = [
            ("12+7", "7"),  # nothing computed yet: the entry on display
            ("2x3=", "6"), ("2X3=", "6"), ("2*3=", "6"), ("2×3=", "6"),
            ("1,5+1.5=", "3"), ("10/4=", "2,5"), ("9÷3=", "3"),
            ("8-3=", "5"), ("8−3=", "5"), ("200+10%", "220"),
            ("2s", "2000"), ("2S", "2000"), ("1ş", "1000"), ("1Ş", "1000"),
            ("9k", "3"), ("9K", "3"),
            ("19+24+5o", "16"), ("19+24+5O", "16"), ("19+24+5ö", "16"), ("10-4Ö", "3"),
            ("80/20u", "100"), ("200*10U", "220"), ("80/20ü", "100"), ("200*10Ü", "220"),
            ("1234567", "1234567"),
            # ğ and Ğ are GT: a sum puts something in it, the second press clears it.
            ("2+3=ğğ", "0"), ("2+3=ĞĞ", "0"), ("2+3=gğ", "0"),
        ]
        for typed, want in rows:
            equal(result_of(stage, app, typed), want, f"typed {typed!r}")


@case()
def named_keys_reach_their_commands(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        rows = [
            ("12+7", ["Return"], "19"),
            ("12+7", ["KP_Enter"], "19"),
            ("123", ["BackSpace"], "12"),
            ("12+7", ["Delete", "3", "Return"], "15"),  # C clears the entry, keeps the "+"
            ("12+7", ["Escape", "3", "Return"], "3"),  # AC clears the calculation
            ("5", ["F9"], "-5"),
            ("12", ["F9", "F9"], "12"),
        ]
        for typed, keys, want in rows:
            equal(result_of(stage, app, typed, keys), want, f"{typed!r} then {keys}")
        # Memory: Ctrl+P adds, Ctrl+Q subtracts, Ctrl+R recalls, Ctrl+L clears.
        equal(result_of(stage, app, "5", ["ctrl+p", "Escape", "ctrl+r"]), "5", "M+ then MR")
        equal(result_of(stage, app, "2", ["ctrl+q", "Escape", "ctrl+r"]), "3", "M- then MR")
        equal(result_of(stage, app, None, ["ctrl+l", "ctrl+r"]), "0", "MC then MR")
        # The grand total: every "=" adds to it; a second G in a row clears it.
        equal(result_of(stage, app, "gg"), "0", "GT pressed twice clears it")
        equal(result_of(stage, app, "2+3=g"), "5", "GT after 2+3=")
        equal(result_of(stage, app, "4+4=G"), "13", "GT after 4+4= (G)")
        equal(result_of(stage, app, "gG"), "0", "GT pressed twice")
        equal(result_of(stage, app, "G"), "0", "GT after the reset")


@case()
def other_ctrl_letters_do_nothing(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        stage.keys("Escape")
        stage.type("12")
        stage.keys("ctrl+x", "ctrl+a", "ctrl+d")
        equal(app.copy(), "12", "display after Ctrl+X, Ctrl+A, Ctrl+D")


@case()
def ctrl_v_pastes_a_turkish_amount_as_typed(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        stage.keys("Escape")
        stage.set_clipboard("1.234,56")
        stage.keys("ctrl+v")
        stage.type("+1=")
        equal(stage.reader("await", "1", "value", "1.235,56"), (0, ["1.235,56"]),
              "the display after 1.234,56 pasted, then +1=")
        equal(app.copy(), "1235,56", "copied after 1.234,56 pasted, then +1=")
        # The forms of other pages and spreadsheets, and Shift+Insert.
        for text, want in [("1,234.56", "1234,56"), ("0.5007", "0,5007"),
                           ("1.234,56 TL", "1234,56"), ("(1.234,56)", "-1234,56"),
                           ("12.345", "12345")]:
            stage.keys("Escape")
            stage.set_clipboard(text)
            stage.keys("shift+Insert")
            equal(app.copy(), want, f"{text!r} pasted")
        # Not a number: the display keeps what it had, the status line says why.
        stage.keys("Escape")
        stage.type("7")
        stage.set_clipboard("12,3,4")
        stage.keys("ctrl+v")
        equal(stage.reader("await", "3", "name", "Panodaki metin sayı değil."),
              (0, ["Panodaki metin sayı değil."]), "the status line after pasting 12,3,4")
        equal(app.copy(), "7", "the display after pasting 12,3,4")


@case()
def memory_and_grand_total_come_back_after_a_restart_only_while_kept(stage):
    for kept in (True, False):
        ini = DEAD_FEEDS + ("bellegisakla=1\r\n" if kept else "")
        first = App(stage, ini=ini)
        with first:
            stage.keys("Escape")
            stage.type("5")
            stage.keys("ctrl+p")
            stage.type("12+7=")
            if kept:
                # Written after the keys, never on their way: wait for the file.
                first.wait_setting("bellek", "5/1")
                first.wait_setting("gt", "19/1")
            else:
                equal(first.copy(), "19", "12+7= with memory and grand total not kept")
                check("bellek" not in first.setting_lines() and "gt" not in
                      first.setting_lines(), f"nothing of them written: {first.settings()!r}")
        with App(stage, folder=first.folder) as again:
            want = "5" if kept else "0"
            equal(result_of(stage, again, None, ["ctrl+r"]), want, f"MR after a restart, kept {kept}")
            equal(result_of(stage, again, "g"), "19" if kept else "0",
                  f"GT after a restart, kept {kept}")


@case()
def clicked_keys_compute(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        stage.keys("Escape")
        for key in ["1", "2", "+", "7", "="]:
            app.click(*key_centre(stage.dpi, key))
        equal(app.copy(), "19", "clicks 1 2 + 7 =")
        # A press on one key released over another activates neither.
        fx, fy = stage.frames[stage.dpi][:2]
        x1, y1 = key_centre(stage.dpi, "9")
        x2, y2 = key_centre(stage.dpi, "8")
        stage.x("xdotool", "mousemove", "--window", str(app.wid), str(fx + x1), str(fy + y1),
                "mousedown", "1", "mousemove", "--window", str(app.wid), str(fx + x2),
                str(fy + y2), "mouseup", "1")
        equal(app.copy(), "19", "press on 9, release on 8")
        for key in ["ac", "8", "*", "8", "="]:
            app.click(*key_centre(stage.dpi, key))
        equal(app.copy(), "64", "clicks AC 8 × 8 =")


# --- settings ------------------------------------------------------------------------------------

def near(a, b, tolerance=8):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


@case()
def look_keys_save_at_once_and_a_second_start_reads_them(stage):
    app = App(stage, ini=DEAD_FEEDS)
    with app:
        stage.keys("F2")
        app.wait_setting("tema", "Koyu kırmızı")
        stage.keys("F3")
        app.wait_setting("yazi", "1")
        stage.keys("F4")
        app.wait_setting("buton", "KESKİN")
        stage.keys("shift+F4")
        app.wait_setting("derinlik", "2D")
        lines = app.setting_lines()
        equal({k: lines.get(k) for k in ("tema", "yazi", "buton", "derinlik", "mevsim", "ses")},
              {"tema": "Koyu kırmızı", "yazi": "1", "buton": "KESKİN", "derinlik": "2D",
               "mevsim": "0", "ses": "1"}, "settings after F2 F3 F4 Shift+F4")
        check(app.settings().endswith("\r\n"), "settings lines end with CR LF")
        saved = app.settings()
    # The same folder again: the stored look is the starting point.
    again = App(stage, folder=app.folder)
    with again:
        equal(again.settings(), saved, "settings file untouched by the second start")
        window = again.geometry()
        fx, fy = stage.frames[stage.dpi][:2]
        corner = stage.screenshot().pixel(window[0] + fx + 2, window[1] + fy + 2)
        check(near(corner, (0x8C, 0x1A, 0x1F)), f"background of Koyu kırmızı, got {corner}")
        stage.keys("F3")
        again.wait_setting("yazi", "2")
        stage.keys("F4")
        again.wait_setting("buton", "YUVARLAK")
        stage.keys("shift+F4")
        again.wait_setting("derinlik", "3D")
        stage.keys("F2")
        again.wait_setting("tema", "Koyu yeşil")
        stage.keys("F3", "F4", "shift+F4", "shift+F4")
        again.wait_setting("derinlik", "2D")
        lines = again.setting_lines()
        equal((lines["yazi"], lines["buton"]), ("0", "KESKİN"), "F3 and F4 wrap around")


@case()
def decimals_rounding_and_kdv_keys_compute_save_and_come_back(stage):
    app = App(stage, ini=DEAD_FEEDS)
    with app:
        stage.keys("F7", "F7")
        app.wait_setting("ondalik", "2")
        equal(result_of(stage, app, "10/3="), "3,33", "10/3= at 2 decimals")
        # The clipboard has the display's value without the thousands dots.
        equal(result_of(stage, app, "1000v"), "1200,00", "1000 V: KDV added at 20 %")
        equal(result_of(stage, app, "1200", ["shift+v"]), "1000,00", "1200 Shift+V")
        stage.keys("shift+F7", "shift+F7")
        app.wait_setting("yuvarlama", "asagi")
        equal(result_of(stage, app, "2/3="), "0,66", "2/3= rounded down")
        stage.keys("F8")
        app.wait_setting("kdv", "1")
        equal(result_of(stage, app, "100v"), "101,00", "100 V at 1 %")
        lines = app.setting_lines()
        equal({k: lines.get(k) for k in ("ondalik", "yuvarlama", "kdv")},
              {"ondalik": "2", "yuvarlama": "asagi", "kdv": "1"}, "the three lines")
        saved = app.settings()
    again = App(stage, folder=app.folder)
    with again:
        equal(again.settings(), saved, "settings file untouched by the second start")
        equal(result_of(stage, again, "2/3="), "0,66", "2 decimals rounded down after a restart")
        equal(result_of(stage, again, "100v"), "101,00", "the rate of 1 % after a restart")
        stage.keys("F7", "F7", "F7", "F7")  # 3, 4, A, F: the automatic decimals again
        wait_until("ondalik= gone from the settings file",
                   lambda: "ondalik" not in again.setting_lines(), 10)
        equal(result_of(stage, again, "1000v"), "1010", "automatic decimals again")
        # The settings menu's submenus from the keyboard: "Ondalık basamak" is its fourth row,
        # "Yuvarlama" its fifth; a submenu opens with its first row chosen.
        stage.keys("shift+F10")
        wait_until("the settings menu", lambda: popup_windows(stage, again.wid), 5)
        stage.keys("Down", "Down", "Down", "Down", "Right", "Down", "Down", "Return")
        again.wait_setting("ondalik", "2")
        again.wait_focus()
        equal(result_of(stage, again, "2/3="), "0,66", "2 decimals from the menu, rounded down")
        stage.keys("shift+F10")
        wait_until("the settings menu", lambda: popup_windows(stage, again.wid), 5)
        stage.keys("Down", "Down", "Down", "Down", "Down", "Right", "Return")
        wait_until("yuvarlama= gone from the settings file",
                   lambda: "yuvarlama" not in again.setting_lines(), 10)
        again.wait_focus()
        equal(result_of(stage, again, "2/3="), "0,67", "5/4 from the menu")


# --- menus and the help box ---------------------------------------------------------------------

def popup_windows(stage, main_wid):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "Kalvora.exe"],
                       env=stage.env, capture_output=True, timeout=10)
    return [int(w) for w in r.stdout.split() if int(w) != main_wid]


@case()
def theme_button_opens_the_theme_list_and_saves_the_choice(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        app.click(*key_centre(stage.dpi, "theme"))
        menu = wait_until("the theme menu", lambda: popup_windows(stage, app.wid), 5)[0]
        mx, my, _, _ = stage.geometry(menu)
        x, y, _, _ = app.geometry()
        fx, fy = stage.frames[stage.dpi][:2]
        # The menu hangs below the button's lower-left corner.
        left, bottom = scaled(stage.dpi, 370), scaled(stage.dpi, 22 + 26)
        check(abs(mx - (x + fx + left)) <= 2 and 0 <= my - (y + fy + bottom) <= 6,
              f"menu at {mx},{my}, button corner at {x + fx + left},{y + fy + bottom}")
        stage.keys("Escape")
        wait_until("the menu to close", lambda: not popup_windows(stage, app.wid), 5)
        equal(app.settings(), DEAD_FEEDS, "settings file after dismissing the menu")
        app.click(*key_centre(stage.dpi, "theme"))
        wait_until("the theme menu", lambda: popup_windows(stage, app.wid), 5)
        stage.keys("Down", "Return")  # the first theme of the list
        app.wait_setting("tema", "Açık gri")
        app.wait_focus()
        equal(result_of(stage, app, "2+2="), "4", "keys after the menu")


@case()
def f1_shows_the_help_box(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        stage.keys("F1")
        box = wait_until("the help box", lambda: stage.x(
            "xdotool", "search", "--onlyvisible", "--name", "^Yardım$", check=False).split(), 10)
        check(box, "no help box")
        stage.keys("Return")
        wait_until("the help box to close", lambda: not stage.x(
            "xdotool", "search", "--onlyvisible", "--name", "^Yardım$", check=False).split(), 10)
        app.wait_focus()
        equal(result_of(stage, app, "3+4="), "7", "keys after the help box")


# --- the paper roll ---------------------------------------------------------------------------

def roll_windows(stage):
    return stage.x("xdotool", "search", "--onlyvisible", "--name", "^Kağıt rulo$",
                   check=False).split()


def roll_file_lines(app):
    """The complete lines of the roll file beside the exe, each with its CR LF, the byte-order
    mark left out; [] while there is no file."""
    try:
        with open(os.path.join(app.folder, "Kalvora-rulo.txt"), "rb") as f:
            text = f.read().decode("utf-8")
    except FileNotFoundError:
        return []
    text = text[1:] if text.startswith("\ufeff") else text
    return [line + "\r\n" for line in text.split("\r\n")[:-1]]


def spoken(line):
    """The name a reader hears for a roll line: "12 + 7 = 19, 14:03"."""
    when, tape, result = line.rstrip("\r\n").split("\t")[:3]
    return f"{tape} {result}, {when[11:16]}" if tape.endswith("=") else \
        f"{tape} = {result}, {when[11:16]}"


@case()
def roll_keeps_calculations_through_a_kill_and_recalls_and_copies_them(stage):
    first = App(stage, ini=DEAD_FEEDS)
    with first:
        stage.keys("Escape")
        for typed in ("12+7=", "100-1=", "6*7="):
            stage.type(typed)
        lines = wait_until("three lines in the roll file",
                           lambda: (lambda got: got if len(got) == 3 else None)(
                               roll_file_lines(first)), 10)
        equal([line.split("\t")[1:] for line in lines],
              [["12 + 7 =", "19\r\n"], ["100 − 1 =", "99\r\n"], ["6 × 7 =", "42\r\n"]],
              "tapes and results in the roll file")
        # Killed, as a crash or a power cut would end it: nothing more is written.
        os.kill(first.proc.pid, signal.SIGKILL)
        first.proc.wait(timeout=10)
        wait_until("the window to go", lambda: not stage.kalvora_windows(), 10)
    again = App(stage, folder=first.folder)
    with again:
        equal(roll_file_lines(again), lines, "the roll file after the kill and a new start")
        stage.keys("F6")
        roll = wait_until("the roll window", lambda: roll_windows(stage), 10)[0]
        again.wait_setting("rulo", "1")
        wait_until("the focus on the roll window", lambda: stage.x(
            "xdotool", "getwindowfocus", check=False).strip() == roll, 10)
        code, names = stage.reader("roll")
        equal((code, names), (0, [spoken(line) for line in lines]),
              "the roll window's list as a reader reads it")
        # The whole roll on the clipboard: the file's lines as they are.
        stage.set_clipboard("<nothing copied>")
        stage.keys("ctrl+a", "ctrl+c")
        copied = wait_until("the copied roll", lambda: (lambda t: t if t != "<nothing copied>"
                                                        else None)(stage.clipboard()), 15)
        equal(copied, "".join(lines), "Ctrl+A Ctrl+C in the roll window")
        # Up selects the newest entry, Home the oldest; Enter puts its result on the display and
        # hands the keyboard back to the calculator, where F6 gives it to the open roll again.
        stage.keys("Up", "Return")
        equal(stage.reader("await", "1", "value", "42"), (0, ["42"]), "display after Up, Enter")
        again.wait_focus()
        stage.keys("F6")
        wait_until("the focus back on the roll window", lambda: stage.x(
            "xdotool", "getwindowfocus", check=False).strip() == roll, 10)
        stage.keys("Home", "Return")
        equal(stage.reader("await", "1", "value", "19"), (0, ["19"]), "display after Home, Enter")
        again.wait_focus()
        stage.keys("F6")
        wait_until("the focus back on the roll window", lambda: stage.x(
            "xdotool", "getwindowfocus", check=False).strip() == roll, 10)
        # Typing in the roll window goes on in the calculator; Esc closes the roll.
        stage.type("+1=")
        equal(stage.reader("await", "1", "value", "20"), (0, ["20"]), "display after +1=")
        stage.keys("Escape")
        # A closed roll is the default, which the settings file does not write.
        wait_until("rulo to leave the settings file", lambda: "rulo" not in again.setting_lines(),
                   10)
        wait_until("the roll window to close", lambda: not roll_windows(stage), 10)
        equal(len(roll_file_lines(again)), 4, "lines in the roll file after +1=")


def csv_of(lines):
    """The CSV that saving the roll writes for these roll file lines, as a spreadsheet in
    Turkish settings reads it: DD.MM.YYYY;HH:MM:SS;tape;result;rate, amounts without the
    thousands separators."""
    def amount(text):
        return text.replace(".", "") if text != "HATA" else text
    out = "\ufeffTarih;Saat;İşlem;Sonuç;Kur\r\n"
    for line in lines:
        fields = line.rstrip("\r\n").split("\t")
        when, tape, result = fields[:3]
        rate = fields[3] if len(fields) > 3 else ""
        day = f"{when[8:10]}.{when[5:7]}.{when[0:4]}"
        out += f"{day};{when[11:]};{tape};{amount(result)};{amount(rate)}\r\n"
    return out.encode("utf-8")


@case()
def roll_saved_through_the_dialog_reads_back_as_csv(stage):
    with App(stage, ini=OFFLINE) as app:
        stage.keys("Escape")
        stage.type("12+7=")
        stage.type("5-8=")
        stage.type("1/0=")
        stage.keys("Escape")
        stage.type("100d")  # USD/TL at the cached rate
        lines = wait_until("four lines in the roll file",
                           lambda: (lambda got: got if len(got) == 4 else None)(
                               roll_file_lines(app)), 10)
        stage.keys("F6")
        roll = wait_until("the roll window", lambda: roll_windows(stage), 10)[0]
        wait_until("the focus on the roll window", lambda: stage.x(
            "xdotool", "getwindowfocus", check=False).strip() == roll, 10)
        stage.keys("ctrl+s")
        wait_until("the save dialog", lambda: stage.x(
            "xdotool", "getwindowfocus", check=False).strip() not in ("", roll, str(app.wid)),
            15)
        # The name offered stays: the folder goes in front of it.
        folder = "Z:" + app.folder.replace("/", "\\") + "\\"
        stage.keys("Home")
        stage.type(folder)
        stage.keys("Return")
        saved = wait_until("the saved file", lambda: [n for n in os.listdir(app.folder)
                                                       if n.endswith(".csv")], 15)
        days = {time.strftime("%Y-%m-%d"), lines[-1][:10]}
        check(len(saved) == 1 and saved[0] in {f"Kalvora-rulo-{d}.csv" for d in days},
              f"the file saved under the name offered: {saved}")
        equal(stage.reader("await", "3", "name", f"Rulo kaydedildi: {saved[0]}"),
              (0, [f"Rulo kaydedildi: {saved[0]}"]), "the status line after the save")
        with open(os.path.join(app.folder, saved[0]), "rb") as f:
            equal(f.read(), csv_of(lines), "the CSV file's bytes")


@case()
def f6_then_12_plus_7_and_enter_computes_in_the_roll_window(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        app.wait_focus()
        stage.keys("F6")
        roll = wait_until("the roll window", lambda: roll_windows(stage), 10)[0]
        wait_until("the focus on the roll window", lambda: stage.x(
            "xdotool", "getwindowfocus", check=False).strip() == roll, 10)
        # Nothing chosen in the roll: Enter (and the keypad's) is the calculator's "=", and
        # Ctrl+C there copies the display as the main window's does.
        stage.type("12+7")
        stage.keys("Return")
        equal(app.copy(), "19", "F6, 12+7, Enter, Ctrl+C in the roll window")
        stage.type("+1")
        stage.keys("KP_Enter")
        equal(app.copy(), "20", "+1 and the keypad's Enter in the roll window")
        equal(stage.x("xdotool", "getwindowfocus", check=False).strip(), roll,
              "the roll keeps the focus while typing")
        # Closed again, the keyboard back on the calculator, as the next test expects to find it
        # (a window killed with the focus leaves the X focus nowhere).
        stage.keys("Escape")
        wait_until("the roll window to close", lambda: not roll_windows(stage), 10)
        app.wait_focus()


@case()
def space_on_each_header_key_opens_its_menu_and_only_one(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        app.wait_focus()
        # Tab from the start reaches the header keys first, in reading order.
        stage.keys("Tab")
        for name in READING_ORDER[1:6]:
            stage.keys("Tab")
            stage.keys("space")
            if name == "Yardım":
                boxes = wait_until("the help box", lambda: stage.x(
                    "xdotool", "search", "--onlyvisible", "--name", "^Yardım$",
                    check=False).split(), 10)
                equal(len(boxes), 1, "help boxes after Space on ?")
                stage.keys("Return")
                wait_until("the help box to close", lambda: not stage.x(
                    "xdotool", "search", "--onlyvisible", "--name", "^Yardım$",
                    check=False).split(), 10)
            else:
                menus = wait_until(f"the menu of {name} after Space",
                                   lambda: popup_windows(stage, app.wid), 5)
                # The Space character that followed the key-down did not choose an item and
                # close it: the menu stays open, and it is the only one.
                equal(len(popup_windows(stage, app.wid)), 1, f"menus after Space on {name}")
                check(menus, f"no menu after Space on {name}")
                stage.keys("Escape")
                wait_until("the menu to close", lambda: not popup_windows(stage, app.wid), 5)
            app.wait_focus()
        # Nothing was chosen in any of them: the settings file is as it was.
        equal(app.settings(), DEAD_FEEDS, "settings file after Space on each header key")
        # The menus work from the keyboard: Space on TEMA, Down, Enter picks the first theme.
        stage.keys("shift+Tab", "shift+Tab", "space")
        wait_until("the theme menu", lambda: popup_windows(stage, app.wid), 5)
        stage.keys("Down", "Return")
        app.wait_setting("tema", "Açık gri")


def band_rows(shot, x, top, bottom):
    """The longest run of rows in column x from top to bottom in the roll's selection blue."""
    best = run = 0
    for y in range(top, bottom):
        run = run + 1 if shot.pixel(x, y) == (0x2F, 0x5F, 0x8F) else 0
        best = max(best, run)
    return best


def small_screen_stage(main, screen, dpi):
    stage = Stage(main.exe, main.input_exe, keep=main.keep, screen=screen)
    stage.frames = {}
    stage.reader_exe = main.reader_exe
    stage.frame_exe = main.frame_exe
    stage.start_display()
    stage.keep_x_client()
    stage.start_wine()
    stage.set_dpi(dpi)
    return stage


def help_box_on_screen(stage, app, what):
    app.wait_focus()
    stage.keys("F1")
    sw, sh = stage.screen

    # The box whose corner is on the screen: a system message box that would not fit is ended
    # before it shows, but Wine maps it for a moment far off the screen (at -32000) first.
    def boxes():
        found = stage.x("xdotool", "search", "--onlyvisible", "--name", "^Yardım$",
                        check=False).split()
        shown = []
        for w in found:
            # A window gone between the search and this question is the one ended unseen.
            out = stage.x("xdotool", "getwindowgeometry", "--shell", w, check=False)
            g = dict(line.split("=", 1) for line in out.split() if "=" in line)
            if {"X", "Y", "WIDTH", "HEIGHT"} <= g.keys():
                geometry = tuple(int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
                if 0 <= geometry[0] < sw and -2000 < geometry[1] < sh:
                    shown.append(geometry)
        return shown
    box = wait_until("the help box", boxes, 10)
    equal(len(box), 1, f"help boxes {what}")
    bx, by, bw, bh = box[0]
    check(bx >= 0 and by >= 0 and bx + bw <= sw and by + bh <= sh,
          f"the help box {what} at {bx},{by} {bw}x{bh}, the screen {sw}x{sh}")
    stage.keys("Escape")
    wait_until("the help box to close", lambda: not stage.x(
        "xdotool", "search", "--onlyvisible", "--name", "^Yardım$", check=False).split(), 10)
    app.wait_focus()


@case()
def help_and_roll_fit_a_1366_by_768_screen_at_144_dpi(main):
    # A stage of its own: a laptop's screen at 150 %, where the calculator is laid out smaller.
    stage = small_screen_stage(main, (1366, 768), 144)
    try:
        with App(stage, ini=DEAD_FEEDS) as app:
            window, (cw, _), _ = measure_client(stage, app)
            left, top = stage.frames[stage.dpi][:2]
            fit = cw * 96 / 500
            check(fit < 144, f"the calculator laid out at {fit} dpi on 1366 x 768")
            help_box_on_screen(stage, app, "on 1366 x 768 at 144 dpi")

            # The roll beside the calculator, never over its display, at its text size.
            stage.type("1+1=")
            stage.keys("F6")
            roll = int(wait_until("the roll window", lambda: roll_windows(stage), 10)[0])
            rx, ry, rw, rh = stage.geometry(roll)
            x, y, w, h = window
            sw, sh = stage.screen
            check(0 <= rx and rx + rw <= sw, f"the roll at {rx} {rw} wide on the screen")
            display_bottom = y + top + scaled(fit, 200)
            check(rx >= x + w or rx + rw <= x or ry >= display_bottom,
                  f"the roll {rx},{ry} {rw}x{rh} over the display of {window}")
            stage.keys("Up")
            wait_until("the selected entry's band", lambda: band_rows(
                stage.screenshot(), rx + rw // 2, ry, ry + rh) > 0, 5)
            got = band_rows(stage.screenshot(), rx + rw // 2, ry, ry + rh)
            check(abs(got - scaled(fit, 46)) <= 1,
                  f"an entry {got} px high, at {fit} dpi {scaled(fit, 46)}")

            # Dragged narrower by its left edge: the width is kept, in 96-dpi units, for the
            # next opening and the next start.
            stage.x("xdotool", "mousemove", str(rx + 2), str(ry + rh // 2))
            stage.x("xdotool", "mousedown", "1")
            stage.x("xdotool", "mousemove", str(rx + 42), str(ry + rh // 2))
            stage.x("xdotool", "mousemove", str(rx + 62), str(ry + rh // 2))
            stage.x("xdotool", "mouseup", "1")
            width = app.wait_setting_present("rulogenislik")
            dragged = stage.geometry(roll)[2]
            check(dragged < rw, f"the roll {dragged} wide after the drag, {rw} before")
            stage.keys("F6")
            wait_until("the roll window to close", lambda: not roll_windows(stage), 10)
            app.wait_focus()
            stage.keys("F6")
            again = int(wait_until("the roll window", lambda: roll_windows(stage), 10)[0])
            equal(stage.geometry(again)[2], dragged, f"the roll's width after F6 ({width})")
        with App(stage, folder=app.folder) as restarted:
            again = int(wait_until("the roll window", lambda: roll_windows(stage), 10)[0])
            equal(stage.geometry(again)[2], dragged, "the roll's width after a restart")
            equal(restarted.setting_lines().get("rulogenislik"), width, "rulogenislik kept")
    finally:
        stage.close()


@case()
def help_and_roll_fit_a_1920_by_1080_screen_at_144_dpi(main):
    stage = small_screen_stage(main, (1920, 1080), 144)
    try:
        with App(stage, ini=DEAD_FEEDS) as app:
            window, (cw, _), _ = measure_client(stage, app)
            equal(cw, scaled(144, 500), "the calculator at 144 dpi on 1920 x 1080")
            help_box_on_screen(stage, app, "on 1920 x 1080 at 144 dpi")
            stage.keys("F6")
            roll = int(wait_until("the roll window", lambda: roll_windows(stage), 10)[0])
            rx, ry, rw, rh = stage.geometry(roll)
            x, y, w, h = window
            equal((rx, ry, rh), (x + w, y, h), "the roll beside the calculator, as high")
    finally:
        stage.close()


def roll_text(first, count):
    """The lines of a roll file of count entries, numbered from first, one a second."""
    lines = []
    for n in range(first, first + count):
        lines.append(f"2026-12-{1 + n // 86400:02d} {n // 3600 % 24:02d}:{n // 60 % 60:02d}:"
                     f"{n % 60:02d}\t{n} + 1 =\t{n + 1}\r\n")
    return lines


def per_user_folder(stage):
    """APPDATA\\Kalvora in the stage's prefix, where the settings go when the program's folder
    cannot hold them."""
    users = os.path.join(stage.prefix, "drive_c", "users")
    for user in sorted(os.listdir(users)):
        roaming = os.path.join(users, user, "AppData", "Roaming")
        if user != "Public" and os.path.isdir(roaming):
            return os.path.join(roaming, "Kalvora")
    raise Failure(f"no user's AppData in {users}")


def normal_peak_kb(stage):
    """The memory a normal start holds at its most: its roll file opened by the idle timer, one
    calculation written, the roll window open."""
    app = App(stage, ini=DEAD_FEEDS)
    with app:
        roll = os.path.join(app.folder, "Kalvora-rulo.txt")
        wait_until("the roll file opened after start-up", lambda: os.path.exists(roll), 10)
        stage.type("1+1=")
        wait_until("the entry in the roll file", lambda: len(roll_file_lines(app)) == 1, 10)
        stage.keys("F6")
        wait_until("the roll window", lambda: roll_windows(stage), 10)
        return app.peak_memory_kb()


# A normal start's peak may grow by less than this with any file in the folder.
MEMORY_MARGIN_KB = 64 * 1024


@case()
def files_that_never_end_leave_the_window_memory_and_entries_whole(stage):
    base = normal_peak_kb(stage)
    # Kalvora.ini a link to a device that never ends: the settings cannot be read there, so they
    # go to the per-user folder (given the dead feeds first, so no test reaches the real ones),
    # and the link is left as it is.
    per_user = per_user_folder(stage)
    os.makedirs(per_user, exist_ok=True)
    with open(os.path.join(per_user, "Kalvora.ini"), "wb") as f:
        f.write(DEAD_FEEDS.encode())
    try:
        app = App(stage)
        os.symlink("/dev/zero", app.ini_path)
        with app:
            stage.type("2+2=")
            wait_until("the entry in the per-user roll file", lambda: os.path.exists(
                os.path.join(per_user, "Kalvora-rulo.txt")), 10)
            stage.keys("F2")  # a change of theme saves the settings
            wait_until("the theme saved in the per-user file", lambda: "tema=" in open(
                os.path.join(per_user, "Kalvora.ini"), encoding="utf-8").read(), 10)
            check(os.path.islink(app.ini_path), "the link beside the exe is left as it is")
            peak = app.peak_memory_kb()
            check(peak - base < MEMORY_MARGIN_KB,
                  f"peak memory {peak} kB with Kalvora.ini on /dev/zero, {base} kB normally")
    finally:
        for name in ("Kalvora.ini", "Kalvora-rulo.txt"):
            try:
                os.remove(os.path.join(per_user, name))
            except FileNotFoundError:
                pass

    # Kalvora-rulo.txt a link to the device: no entry can be kept, and the user is told so.
    app = App(stage, ini=DEAD_FEEDS)
    os.symlink("/dev/zero", os.path.join(app.folder, "Kalvora-rulo.txt"))
    with app:
        stage.type("3+4=")
        equal(stage.reader("await", "3", "name", "Rulo kaydedilemedi."),
              (0, ["Rulo kaydedilemedi."]), "the status line after an entry the roll cannot keep")
        stage.keys("F6")
        wait_until("the roll window", lambda: roll_windows(stage), 10)
        code, names = stage.reader("roll")
        equal((code, [n.split(",")[0] for n in names]), (0, ["3 + 4 = 7"]),
              "the roll window's list: the entry kept in memory")
        peak = app.peak_memory_kb()
        check(peak - base < MEMORY_MARGIN_KB,
              f"peak memory {peak} kB with Kalvora-rulo.txt on /dev/zero, {base} kB normally")
        check(os.path.islink(os.path.join(app.folder, "Kalvora-rulo.txt")),
              "the roll's link is left as it is")


@case()
def roll_window_lists_what_the_file_holds_through_a_restart(stage):
    first = App(stage, ini=DEAD_FEEDS)
    with open(os.path.join(first.folder, "Kalvora-rulo.txt"), "wb") as f:
        f.write(("\ufeff" + "".join(roll_text(0, 9998))).encode("utf-8"))
    with first:
        stage.keys("Escape")
        for n in range(5):
            stage.type(f"{n}+1=")
        wait_until("10,003 entries in the roll file",
                   lambda: len(roll_file_lines(first)) == 10003, 10)
        stage.keys("F6")
        wait_until("the roll window", lambda: roll_windows(stage), 10)
        code, names = stage.reader("roll")
        equal((code, len(names)), (0, 10003), "entries the roll window lists")
    again = App(stage, folder=first.folder)
    with again:
        lines = roll_file_lines(again)
        equal(len(lines), 10003, "entries in the file after the restart")
        wait_until("the roll window", lambda: roll_windows(stage), 10)  # rulo=1: opened again
        code, names = stage.reader("roll")
        equal((code, names), (0, [spoken(line) for line in lines]),
              "the roll window's list after the restart")


# --- changes of dpi -------------------------------------------------------------------------

# Rates from the settings file and feeds that cannot be reached: the rate line is the same from
# the first frame to the last, so two windows can be compared pixel for pixel.
OFFLINE = ("usd=50.823100\r\neur=56.065500\r\naltin=6536.270000\r\n"
           "tarih=2026-12-18 16:05:02\r\nkaynak=Truncgil Finans\r\n" + DEAD_FEEDS)


def client_picture(stage, app, size, frame):
    """The window's client area as screen rows (cut at the screen's bottom edge) and its
    client origin, the frame offset given."""
    x, y, _, _ = app.geometry()
    cx, cy = x + frame[0], y + frame[1]
    return stage.screenshot().crop(cx, cy, size[0], size[1]), (cx, cy)


def fresh_picture(stage):
    """A fresh start at the stage's dpi: the client area of its first frame."""
    # The pointer away from every key before the window opens, so no key shows hovered. (The X
    # server puts it back in the middle when the last client leaves, as a server restart does.)
    stage.x("xdotool", "mousemove", "0", "0")
    with App(stage, ini=OFFLINE) as app:
        _, client, _ = measure_client(stage, app)
        size = (scaled(stage.dpi, 500), scaled(stage.dpi, 614))
        equal(client, size, f"client size of a fresh start at {stage.dpi} dpi")
        rows, _ = client_picture(stage, app, size, stage.frames[stage.dpi])
        return rows


def check_face(shot, origin, dpi, key):
    """The key's face begins and ends where the key table puts it at the dpi: the body colour
    just outside its left, right and top edges, something else just inside."""
    x, y, w, h = KEYS[key]
    left, top, right, bottom = (scaled(dpi, x), scaled(dpi, y), scaled(dpi, x + w),
                                scaled(dpi, y + h))
    ox, oy = origin
    mid_y, mid_x = oy + (top + bottom) // 2, ox + (left + right) // 2
    probes = {"left of": (ox + left - 1, mid_y, True), "left edge": (ox + left, mid_y, False),
              "right edge": (ox + right - 1, mid_y, False), "right of": (ox + right, mid_y, True),
              "above": (mid_x, oy + top - 1, True), "top edge": (mid_x, oy + top, False)}
    for name, (px, py, body) in probes.items():
        if (shot.pixel(px, py) == KOYU_GRI_BODY) != body:
            raise Failure(f"key {key} at {dpi} dpi: pixel {name} its face is {shot.pixel(px, py)}")


def save_rows(path, rows):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (len(rows[0]) // 3, len(rows)) + b"".join(rows))


def same_rows(stage, got, want, what, name):
    """Fails when the rows both pictures show differ; both are then saved in the stage's
    folder (kept with --keep)."""
    rows = min(len(got), len(want))
    check(rows > 0, f"{what}: nothing visible to compare")
    bad = [i for i in range(rows) if got[i] != want[i]]
    if bad:
        save_rows(os.path.join(stage.root, name + "-got.ppm"), got[:rows])
        save_rows(os.path.join(stage.root, name + "-want.ppm"), want[:rows])
        raise Failure(f"{what}: {len(bad)} of {rows} rows differ, the first at y = {bad[0]} "
                      f"(pictures in {stage.root}, kept with --keep)")


@case()
def dpi_changes_relay_the_window_as_a_fresh_start_at_each_dpi(main):
    # A stage of its own with a screen tall enough for the window at 192 dpi (Windows keeps a
    # window within the screen's size plus its frame). Fresh starts at each dpi first (each a
    # new Wine server session), then one window at 96 dpi that is told of each change in turn.
    stage = Stage(main.exe, main.input_exe, keep=main.keep, screen=(1600, 1400))
    stage.frames = {}
    try:
        stage.start_display()
        stage.keep_x_client()
        stage.start_wine()
        relay_at_each_dpi(stage)
    finally:
        stage.close()


def relay_at_each_dpi(stage):
    steps = (120, 144, 192, 96)
    fresh = {}
    for dpi in (96, 120, 144, 192):
        if stage.dpi != dpi:
            stage.set_dpi(dpi)
        fresh[dpi] = fresh_picture(stage)
    stage.set_dpi(96)
    stage.x("xdotool", "mousemove", "0", "0")
    with App(stage, ini=OFFLINE) as app:
        measure_client(stage, app)
        frame = stage.frames[96]
        extra_w, extra_h = frame[2:]
        sw, sh = stage.screen
        for dpi in steps:
            size = (scaled(dpi, 500), scaled(dpi, 614))
            # Where the system would put it: centred, the caption on the screen.
            w, h = size[0] + extra_w, size[1] + extra_h
            left, top = (sw - w) // 2, max(0, (sh - h) // 2)
            stage.dpi_changed(dpi, (left, top, left + w, top + h))
            got = wait_until(f"the window at {dpi} dpi", lambda: (lambda g: g if g == (
                left, top, w, h) else None)(app.geometry()), 5)
            equal(got, (left, top, w, h), f"window after the change to {dpi} dpi")
            def matches():
                rows = client_picture(stage, app, size, frame)[0]
                n = min(len(rows), len(fresh[dpi]))
                return n > 0 and rows[:n] == fresh[dpi][:n]
            try:
                wait_until(f"the repaint at {dpi} dpi", matches, 10)
            except Failure:
                pass  # the rows that differ are reported below
            rows, origin = client_picture(stage, app, size, frame)
            shot = stage.screenshot()
            for key in ("7", "="):
                check_face(shot, origin, dpi, key)
            same_rows(stage, rows, fresh[dpi],
                      f"window changed to {dpi} dpi against a fresh start", f"dpi-{dpi}")
        # The work survives a change, and the keys answer at their new places.
        stage.type("12+7")
        equal(app.copy(), "7", "display before the change")
        stage.dpi_changed(144, (0, 0, scaled(144, 500) + extra_w, scaled(144, 614) + extra_h))
        wait_until("the window at 144 dpi", lambda: app.geometry()[2] == scaled(144, 500) +
                   extra_w, 5)
        equal(app.copy(), "7", "display after the change")
        # Wine draws the frame of its own dpi (96) around the window.
        x, y = key_centre(144, "=")
        stage.x("xdotool", "mousemove", "--window", str(app.wid), str(frame[0] + x),
                str(frame[1] + y), "click", "1")
        equal(app.copy(), "19", "= clicked at its place at 144 dpi")


# --- the rate refresh -----------------------------------------------------------------------------

# Selling rates of the two feed documents in tests/fixtures/feeds.
TRUNCGIL_RATES = {"usd": "50.823100", "eur": "56.065500", "altin": "6536.270000",
                  "tarih": "2026-12-18 16:05:02", "kaynak": "Truncgil Finans"}
TCMB_USD_100 = "5088,27"  # 100 dollars at TCMB's 50,8827
TRUNCGIL_USD_100 = "5082,31"  # at Truncgil's 50,8231


def feeds(stage, modes=(), **files):
    if not stage.feed_server or not os.path.exists(stage.feed_server):
        raise Failure(f"no feed server at {stage.feed_server}")
    return FeedServer(stage, stage.feed_server, stage.fixtures, modes, **files)


@case()
def first_fetch_writes_the_rates_into_the_settings_file(stage):
    server = feeds(stage)
    try:
        app = App(stage, ini=server.ini())
        with app:
            app.wait_setting("kaynak", "Truncgil Finans", timeout=20)
            lines = app.setting_lines()
            equal({k: lines.get(k) for k in TRUNCGIL_RATES}, TRUNCGIL_RATES, "cached rates")
            equal(server.count(FeedServer.TRUNCGIL), 1, "Truncgil requests")
            equal(server.count(FeedServer.TCMB), 0, "TCMB requests")
            equal(result_of(stage, app, "100d"), TRUNCGIL_USD_100, "100 D (USD/TL)")
            equal(result_of(stage, app, "100D"), "1,9676", "100 Shift+D (TL/USD)")
            equal(result_of(stage, app, "2a"), "13072,54", "2 A (ALTIN/TL)")
            equal(result_of(stage, app, "100e"), "5606,55", "100 E (EURO/TL)")
            equal(result_of(stage, app, "100E"), "1,7836", "100 Shift+E (TL/EURO)")
            equal(result_of(stage, app, "1000A"), "0,153", "1000 Shift+A (TL/ALTIN)")
    finally:
        server.stop()


@case()
def truncgil_503_falls_back_to_tcmb(stage):
    server = feeds(stage, [(FeedServer.TRUNCGIL, "status:503")])
    try:
        app = App(stage, ini=server.ini())
        with app:
            app.wait_setting("kaynak", "TCMB", timeout=20)
            lines = app.setting_lines()
            check("altin" not in lines, f"no gold line after TCMB, got {lines.get('altin')}")
            equal(lines.get("usd"), "50.882700", "TCMB dollar rate")
            equal(result_of(stage, app, "100d"), TCMB_USD_100, "100 D at the TCMB rate")
            # No gold rate: the gold keys convert nothing.
            equal(result_of(stage, app, "2a"), "2", "2 A without a gold rate")
    finally:
        server.stop()


@case()
def cached_rates_convert_offline(stage):
    cached = "".join(f"{k}={v}\r\n" for k, v in TRUNCGIL_RATES.items())
    server = feeds(stage, [(FeedServer.TRUNCGIL, "status:503"), (FeedServer.TCMB, "status:503")])
    try:
        app = App(stage, ini=cached + server.ini())
        with app:
            before = app.settings()
            equal(result_of(stage, app, "100d"), TRUNCGIL_USD_100, "100 D from the cached rates")
            # F5 starts its fetch only once the start-up fetch has ended (one at a time), so
            # after its TCMB request the first failure is certainly behind us.
            wait_until("the start-up fetch", lambda: server.count(FeedServer.TCMB) == 1, 20)
            stage.keys("F5")
            wait_until("the F5 fetch", lambda: server.count(FeedServer.TCMB) == 2, 20)
            equal(result_of(stage, app, "100d"), TRUNCGIL_USD_100, "100 D after the failed fetch")
            equal(app.settings(), before, "settings file after two failed fetches")
    finally:
        server.stop()


def replace_file(path, data):
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.replace(path + ".new", path)


@case()
def f5_twice_starts_one_fetch(stage):
    doc = os.path.join(stage.root, "f5_truncgil.json")
    with open(os.path.join(stage.fixtures, "truncgil_v4_sample.json"), "rb") as f:
        first = f.read()
    replace_file(doc, first)
    server = feeds(stage, truncgil=doc)
    try:
        app = App(stage, ini=server.ini())
        with app:
            app.wait_setting("tarih", TRUNCGIL_RATES["tarih"], timeout=20)
            equal(server.count(FeedServer.TRUNCGIL), 1, "requests of the start-up fetch")
            # A slow answer (about 8 s) with a new time stamp keeps the fetch running while
            # the second and third F5 arrive; the new stamp reaches the file when it ends.
            replace_file(doc, first.replace(b"2026-12-18 16:05:02", b"2026-12-18 16:10:00"))
            server.set_mode(FeedServer.TRUNCGIL, "drip:5")
            stage.keys("F5", "F5")
            wait_until("the F5 request", lambda: server.count(FeedServer.TRUNCGIL) == 2, 10)
            stage.keys("F5")
            app.copy()  # the copy comes after the third F5, so that F5 has been handled
            equal(app.setting_lines().get("tarih"), TRUNCGIL_RATES["tarih"],
                  "the slow fetch still running when the third F5 was handled")
            app.wait_setting("tarih", "2026-12-18 16:10:00", timeout=30)
            equal(server.count(FeedServer.TRUNCGIL), 2, "requests after F5 F5 and F5")
            equal(server.count(FeedServer.TCMB), 0, "TCMB requests")
            # Once it has ended, F5 fetches again.
            server.set_mode(FeedServer.TRUNCGIL, "file")
            stage.keys("F5")
            wait_until("the next F5 request", lambda: server.count(FeedServer.TRUNCGIL) == 3, 10)
    finally:
        server.stop()


@case()
def window_answers_keys_while_a_fetch_stalls_and_closes_at_once(stage):
    server = feeds(stage, [(FeedServer.TRUNCGIL, "stall")])
    try:
        app = App(stage, ini=server.ini())
        with app:
            wait_until("the stalled request", lambda: server.count(FeedServer.TRUNCGIL) == 1, 10)
            t0 = time.monotonic()
            equal(result_of(stage, app, "12+7="), "19", "12+7= during the stalled fetch")
            check(time.monotonic() - t0 < 5, "keys answered late during the fetch")
            # Closing the window ends the process although the fetch still waits.
            stage.keys("alt+F4")
            t0 = time.monotonic()
            wait_until("Kalvora.exe to end", lambda: not app.alive(), 5)
            check(time.monotonic() - t0 < 3, f"exit took {time.monotonic() - t0:.1f} s")
            equal(server.count(FeedServer.TCMB), 0, "TCMB requests before the close")
    finally:
        server.stop()


# --- a screen reader ---------------------------------------------------------------------------

# The keys in the key table's order: spoken name and face (96-dpi units: x, y, w, h).
READER_KEYS = [
    ("Yardım", 456, 22, 26, 26), ("Ayarlar", 425, 22, 26, 26), ("Tema", 370, 22, 50, 26),
    ("Butonlar", 297, 22, 68, 26), ("Ekran yazısı", 246, 22, 46, 26),
    ("Kurları yenile", 189, 22, 52, 26),
    ("Dolardan TL'ye", 18, 234, 72, 46), ("TL'den dolara", 94, 234, 72, 46),
    ("Eurodan TL'ye", 176, 234, 72, 46), ("TL'den euroya", 252, 234, 72, 46),
    ("Altından TL'ye", 334, 234, 72, 46), ("TL'den altına", 410, 234, 72, 46),
    ("Belleği sil", 18, 290, 57, 34), ("Belleği getir", 85, 290, 57, 34),
    ("Bellekten çıkar", 152, 290, 57, 34), ("Belleğe ekle", 219, 290, 57, 34),
    ("Karekök", 286, 290, 57, 34), ("Ortalama", 353, 290, 57, 34),
    ("Genel toplam", 425, 290, 57, 34),
    ("İşaret değiştir", 18, 336, 69, 56), ("7", 97, 336, 69, 56), ("8", 176, 336, 69, 56),
    ("9", 255, 336, 69, 56), ("Kâr marjı", 334, 336, 69, 56), ("Yüzde", 413, 336, 69, 56),
    ("Son rakamı sil", 18, 404, 69, 56), ("4", 97, 404, 69, 56), ("5", 176, 404, 69, 56),
    ("6", 255, 404, 69, 56), ("Çarpı", 334, 404, 69, 56), ("Bölü", 413, 404, 69, 56),
    ("Girişi sil", 18, 472, 69, 56), ("1", 97, 472, 69, 56), ("2", 176, 472, 69, 56),
    ("3", 255, 472, 69, 56), ("Artı", 334, 472, 69, 124), ("Eksi", 413, 472, 69, 56),
    ("Tümünü sil", 18, 540, 69, 56), ("0", 97, 540, 69, 56), ("Üç sıfır", 176, 540, 69, 56),
    ("Virgül", 255, 540, 69, 56), ("Eşittir", 413, 540, 69, 56),
]
ROLE_CLIENT, ROLE_STATIC_TEXT, ROLE_PUSH_BUTTON = 10, 41, 43
STATE_UNAVAILABLE, STATE_FOCUSED, STATE_READONLY = 0x1, 0x4, 0x40


def face(dpi, x, y, w, h):
    """A face in device pixels as (left, top, width, height): far edges scaled from the sums."""
    left, top = scaled(dpi, x), scaled(dpi, y)
    return left, top, scaled(dpi, x + w) - left, scaled(dpi, y + h) - top


def number_box(dpi):
    """The display's number: the face (bezel inset by 8) less 10 left, 24 top and bottom and
    12 right, each term scaled on its own."""
    s = lambda v: scaled(dpi, v)  # noqa: E731
    left, top = s(18) + s(8) + s(10), s(66) + s(8) + s(24)
    right, bottom = s(482) - s(8) - s(12), s(200) - s(8) - s(24)
    return left, top, right - left, bottom - top


def read_tree(stage):
    code, lines = stage.reader("tree")
    equal(code, 0, f"reader tree exit status ({lines[-1:]})")
    rows = [line.split("\t") for line in lines]
    client = next(r for r in rows if r[0] == "client")
    origin = next(r for r in rows if r[0] == "origin")
    children = [r for r in rows if r[0] == "child"]
    return client, (int(origin[1]), int(origin[2])), children


def tree_and_places(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        window, _, _ = measure_client(stage, app)
        client, origin, children = read_tree(stage)
        equal(client[1:4], ["Kalvora", str(ROLE_CLIENT), "46"], "client name, role, children")
        equal(client[4], "1", "the focus is on the display")
        fx, fy = stage.frames[stage.dpi][:2]
        equal(origin, (window[0] + fx, window[1] + fy), "client corner on the screen")
        equal(len(children), 46, "children read")
        equal([c[1] for c in children], [str(i) for i in range(1, 47)], "child ids")

        def place(c):
            x, y, w, h = (int(v) for v in c[5:9])
            return x - origin[0], y - origin[1], w, h

        display = children[0]
        equal((display[2], display[3], display[4]), (str(ROLE_STATIC_TEXT), "Ekran", "0"),
              "display role, name and value")
        equal(place(display), number_box(stage.dpi), "display place")
        state = int(display[10])
        check(state & STATE_READONLY and state & STATE_FOCUSED, f"display state {state:#x}")
        equal([c[2] for c in children[1:4]], [str(ROLE_STATIC_TEXT)] * 3, "roles of the lines")
        equal(children[1][3], "", "the empty tape's name")
        for c, (name, x, y, w, h) in zip(children[4:], READER_KEYS):
            equal((c[2], c[3], c[12]), (str(ROLE_PUSH_BUTTON), name, "Bas"),
                  f"role, name and action of child {c[1]}")
            equal(place(c), face(stage.dpi, x, y, w, h), f"place of {name}")
            equal(c[9], c[1], f"hit test in the middle of {name}")
        shortcuts = {c[3]: c[11] for c in children[4:]}
        equal({k: shortcuts[k] for k in ("Belleğe ekle", "TL'den dolara", "Kurları yenile", "7")},
              {"Belleğe ekle": "Ctrl+P", "TL'den dolara": "Shift+D", "Kurları yenile": "F5",
               "7": ""}, "keyboard shortcuts")


@case(dpi=96)
def reader_reads_the_tree_and_the_key_places_at_96_dpi(stage):
    tree_and_places(stage)


@case(dpi=120)
def reader_reads_the_tree_and_the_key_places_at_120_dpi(stage):
    tree_and_places(stage)


@case()
def reader_presses_keys_by_name_and_hears_every_display_change(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        code, lines = stage.reader("invoke", "7", "Artı", "5", "Eşittir")
        equal((code, lines), (0, []), "invoking 7 + 5 = by name")
        code, lines = stage.reader("await", "1", "value", "12")
        equal((code, lines), (0, ["12"]), "the display's value after 7 + 5 =")
        equal(app.copy(), "12", "the copied display")
        # The reader can move the focus to a key.
        equal(stage.reader("focus", "Eşittir"), (0, ["46", "focused"]), "focus on Eşittir")

        # Typed keys: one value-change event for each key that changes the display ("+" does
        # not: 12 stays shown), each read back through the event's object.
        stage.keys("Escape")
        equal(stage.reader("await", "1", "value", "0"), (0, ["0"]), "display after Esc")
        listener = stage.start_reader("listen", "1", "value", "19", "4")
        stage.type("12+7=")
        code, lines = listener.finish()
        equal(code, 0, f"listening for four changes ending in 19 ({lines})")
        equal(lines[0], "events 4", f"value changes heard for 12+7= ({lines})")


def help_boxes(stage):
    return stage.x("xdotool", "search", "--onlyvisible", "--name", "^Yardım$", check=False).split()


@case()
def reader_presses_help_twenty_times_and_one_box_opens(stage):
    # A default action runs from the window's queue, and a message box's loop dispatches that
    # queue: without a guard each press opened another box inside the last.
    with App(stage, ini=DEAD_FEEDS) as app:
        code, lines = stage.reader("press", "Yardım", "20")
        equal(code, 0, f"20 default actions on the help key ({lines})")
        presses = {line.split()[0]: int(line.split()[1]) for line in lines}
        check(presses.get("ok", 0) >= 1 and sum(presses.values()) == 20,
              f"answers to the 20 default actions: {lines}")
        box = wait_until("the help box", lambda: help_boxes(stage), 10)
        equal(len(box), 1, "help boxes open")
        # While it is open the keys read as disabled, and a press is refused.
        code, lines = stage.reader("state", "7")
        equal(code, 0, f"reader state ({lines})")
        check(int(lines[0]) & STATE_UNAVAILABLE, f"state of 7 while the box is open: {lines}")
        equal(stage.reader("press", "7", "1"), (0, ["ok 0", "refused 1 0x80020003"]),
              "a press while the box is open")
        equal(len(help_boxes(stage)), 1, "help boxes open after the presses")
        wait_until("the focus on the help box", lambda: stage.x(
            "xdotool", "getwindowfocus", check=False).strip() == box[0], 10)
        stage.keys("Return")
        wait_until("the help box to close", lambda: not help_boxes(stage), 10)
        app.wait_focus()
        # Nothing of the refused presses runs later: the keys compute and no box comes back.
        equal(result_of(stage, app, "3+4="), "7", "keys after the help box")
        equal(help_boxes(stage), [], "help boxes after the keys")


# The spoken names in the order Tab steps through the keys: the header buttons left to right,
# the conversion row, the memory row, then the keypad row by row ("Artı" in the row of its top).
READING_ORDER = [
    "Kurları yenile", "Ekran yazısı", "Butonlar", "Tema", "Ayarlar", "Yardım",
    "Dolardan TL'ye", "TL'den dolara", "Eurodan TL'ye", "TL'den euroya", "Altından TL'ye",
    "TL'den altına", "Belleği sil", "Belleği getir", "Bellekten çıkar", "Belleğe ekle",
    "Karekök", "Ortalama", "Genel toplam", "İşaret değiştir", "7", "8", "9", "Kâr marjı",
    "Yüzde", "Son rakamı sil", "4", "5", "6", "Çarpı", "Bölü", "Girişi sil", "1", "2", "3",
    "Artı", "Eksi", "Tümünü sil", "0", "Üç sıfır", "Virgül", "Eşittir",
]


def child_of(name):
    """The reader's child id of a key: after the four text lines, in the key table's order."""
    return 5 + [k[0] for k in READER_KEYS].index(name)


def face_rows(stage, shot, origin, key):
    """The rows of a key's face (KEYS) in a picture whose client area starts at origin."""
    x, y, w, h = face(stage.dpi, *KEYS[key])
    return shot.crop(origin[0] + x, origin[1] + y, w, h)


def frame_picture(stage, name, focused=None):
    """A frame of the program's own painter (e2e_frame.exe), with the ring on a key if named."""
    out = os.path.join(stage.root, name + ".ppm")
    stage.wine(stage.frame_exe, "Z:" + out, "-", "-", *([focused] if focused else []))
    with open(out, "rb") as f:
        return Screenshot(f.read())


@case()
def keyboard_reaches_the_keys_and_the_reader_hears_each_move(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        window, _, _ = measure_client(stage, app)
        fx, fy = stage.frames[stage.dpi][:2]
        origin = (window[0] + fx, window[1] + fy)
        # The pointer over the display, so that no key shows hovered.
        stage.x("xdotool", "mousemove", "--window", str(app.wid),
                str(fx + scaled(stage.dpi, 250)), str(fy + scaled(stage.dpi, 130)))
        app.wait_focus()
        # Tab from the start: one focus event for each key in reading order, from the first one
        # to "7" (the 21st), and the reader's focus on "7" afterwards.
        listener = stage.start_reader("focuses", "21")
        stage.keys(*["Tab"] * 21)
        code, lines = listener.finish()
        equal((code, lines), (0, ["events 21"] + [str(child_of(n)) for n in READING_ORDER[:21]] +
                              [f"focus {child_of('7')} focused"]), "focus events of 21 Tabs")
        stage.keys("space")
        listener = stage.start_reader("focuses", "15")
        stage.keys(*["Tab"] * 15)
        code, lines = listener.finish()
        equal((code, lines[0], lines[-1]), (0, "events 15", f"focus {child_of('Artı')} focused"),
              f"fifteen more Tabs to Artı ({lines})")
        stage.keys("space")
        stage.type("5")
        stage.keys("Return")
        equal(app.copy(), "12", "Space on 7, Space on +, 5 and Enter")

        # The ring on "+" as the program's painter draws it.
        ringed, plain = frame_picture(stage, "ring", "+"), frame_picture(stage, "plain")
        want = face_rows(stage, ringed, (0, 0), "+")
        check(want != face_rows(stage, plain, (0, 0), "+"), "the ring changes nothing on +")
        wait_until("the ring on +", lambda: face_rows(stage, stage.screenshot(), origin, "+") ==
                   want, 5)

        # The Menu key and Shift+F10 open the settings menu below the gear.
        for keys in ("Menu", "shift+F10"):
            stage.keys(keys)
            menu = wait_until(f"the settings menu after {keys}",
                              lambda: popup_windows(stage, app.wid), 5)[0]
            mx, my, _, _ = stage.geometry(menu)
            left, bottom = scaled(stage.dpi, 425), scaled(stage.dpi, 22 + 26)
            check(abs(mx - (origin[0] + left)) <= 2 and 0 <= my - (origin[1] + bottom) <= 6,
                  f"menu after {keys} at {mx},{my}, the gear's corner at "
                  f"{origin[0] + left},{origin[1] + bottom}")
            stage.keys("Escape")
            wait_until("the menu to close", lambda: not popup_windows(stage, app.wid), 5)
            app.wait_focus()

        # A click beside the keys hides the ring: the key is again as a frame without it.
        app.click(scaled(stage.dpi, 250), scaled(stage.dpi, 130))
        want = face_rows(stage, plain, (0, 0), "+")
        wait_until("the ring to go", lambda: face_rows(stage, stage.screenshot(), origin, "+") ==
                   want, 5)


@case()
def reader_hears_the_rate_line_after_a_fetch(stage):
    server = feeds(stage)
    try:
        with App(stage, ini=server.ini()):
            want = "USD 50,8231   EURO 56,0655   GR ALTIN 6.536,27   · 18.12 16:05"
            equal(stage.reader("await", "4", "name", want), (0, [want]),
                  "the rate line after the start-up fetch")
            stage.keys("F5")
            equal(stage.reader("await", "3", "name", "Kurlar güncellendi."),
                  (0, ["Kurlar güncellendi."]), "the status line after F5")
            equal(stage.reader("await", "4", "name", want), (0, [want]),
                  "the rate line after F5")
    finally:
        server.stop()


@case()
def reader_object_fails_cleanly_once_the_window_is_gone(stage):
    with App(stage, ini=DEAD_FEEDS) as app:
        holder = stage.start_reader("outlive")
        stage.keys("alt+F4")
        wait_until("Kalvora.exe to end", lambda: not app.alive(), 10)
        code, lines = holder.finish()
        equal(code, 0, f"a call after the window closed must fail, not crash: {lines}")


@case()
def feed_faults_leave_the_cached_rates_in_use(stage):
    # Last at 96 dpi: its workers copy the prefix as it is now (see feed_faults.py).
    feed_faults.run(stage, stage.feed_server, stage.fixtures, result_of,
                    only=stage.only_faults)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--exe", required=True)
    ap.add_argument("--input", required=True)
    ap.add_argument("--frame", required=True)
    ap.add_argument("--reader", required=True)
    ap.add_argument("--feed-server")
    ap.add_argument("--fixtures")
    ap.add_argument("-k", action="append", default=[])
    ap.add_argument("--faults", action="append", default=[])
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()

    def stop(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, stop)

    stage = Stage(os.path.abspath(args.exe), os.path.abspath(args.input), keep=args.keep)
    stage.feed_server = args.feed_server
    stage.frame_exe = os.path.abspath(args.frame)
    stage.reader_exe = os.path.abspath(args.reader)
    stage.frames = {}
    stage.fixtures = args.fixtures
    stage.only_faults = args.faults
    chosen = [c for c in CASES if not args.k or any(k in c[0] for k in args.k)]
    # Tests at 96 dpi first: a change of dpi reaches only programs started after it.
    chosen.sort(key=lambda c: c[1])
    passed, failed = [], []
    began = time.monotonic()
    try:
        stage.open()
        print(f"e2e: prefix and display {stage.env['DISPLAY']} ready in "
              f"{time.monotonic() - began:.1f} s", flush=True)
        for name, dpi, fn in chosen:
            if stage.dpi != dpi:
                stage.set_dpi(dpi)
            t0 = time.monotonic()
            try:
                fn(stage)
                passed.append(name)
                print(f"[  OK  ] {name} ({time.monotonic() - t0:.1f} s)", flush=True)
            except Exception as e:  # noqa: BLE001 - every failure is reported, the run goes on
                failed.append(name)
                detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
                print(f"[ FAIL ] {name} ({time.monotonic() - t0:.1f} s): {detail}", flush=True)
                for w in stage.kalvora_windows():
                    stage.x("xdotool", "windowkill", str(w), check=False)
    except KeyboardInterrupt:
        print("e2e: interrupted", flush=True)
        failed.append("(interrupted)")
    finally:
        stage.close()
    print(f"e2e: {len(passed)} passed, {len(failed)} failed in "
          f"{time.monotonic() - began:.1f} s", flush=True)
    for name in failed:
        print(f"  failed: {name}")
    return 0 if not failed and passed else 1


if __name__ == "__main__":
    sys.exit(main())
