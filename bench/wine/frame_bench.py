#!/usr/bin/python3
"""Frame benchmark of the real Kalvora.exe under Wine on a virtual X display (Xvfb).

Every figure ends at the X server: the moment this process receives the DAMAGE event that Wine's
copy of the window's pixels to the screen produced (the first screen update of the window).
Where each figure starts:

  typed digit      a digit key pressed at the X server (XTEST, from this process's own X
                   connection) on a program that shows the theme and is otherwise idle; the
                   display grows from one to eight digits, then Escape (not timed) clears it
  full frame       the whole client area invalidated from inside Wine by bench_redraw.exe
                   (InvalidateRect, as a change of theme does), stamped on the performance
                   counter, which under Wine is the host's CLOCK_MONOTONIC_RAW, the clock this
                   process stamps the damage events with (checked at the start of the run)
  tape frame       the same, with a tape of 1, 100 or 1,000 terms ("1 + 1 + ... +") typed
                   first (SendInput, e2e_tool.exe), after a frame with an empty tape
  theme switch     F2 pressed at the X server on the theme before it in the table (F2 steps to
                   the next theme), to the first screen update after which six points of the
                   background outside the panel and the keys show what a program started with
                   the new theme shows there (a resize to or from a scene theme first puts the
                   old picture on the screen at the new size); it holds the switch, the
                   settings save, the background bitmap taken or built, the resize, and the
                   first frame; every sample on a freshly started program, F2 pressed once it
                   has been still for 0.3 s (a person's quickest second key): the program makes
                   the next theme's picture ahead at start-up, as after every switch
  start-up         `wine Kalvora.exe` (or `wine C:\\windows\\system32\\notepad.exe`) spawned, to
                   the first screen update after which the client area shows the display box
                   (for notepad: to its window mapped, and to its first screen update; for
                   Kalvora also to its window mapped, which has no goal: it shows where the
                   time goes); the
                   programs alternate, one round after another, Wine's desktop kept alive; a
                   flat, the radial, every pattern and every scene theme, at 96 and 144 dpi
  roll frame       a full frame of the main window with a paper roll of 10,000 entries in
                   Kalvora-rulo.txt and the roll window open beside it, after the same frame
                   of a program with no roll (the anchor), both Koyu gri

Each instance of the program starts from its own folder with a settings file written before it
starts (theme, cached rates, feeds pointed at a local server that never answers, so that no
fetch repaints the window while it is measured) and the pointer parked outside the window.
Medians, minimum and maximum per figure; each figure's ratio against the anchor of its group,
measured in the same run. A frame sample whose interval holds more than one screen update, or a
key sample that produced none within its time-out, is dropped and counted.

Usage: frame_bench.py --exe Kalvora.exe --input e2e_tool.exe --redraw bench_redraw.exe
                      --feed-server feed_server.py --fixtures DIR [--quick] [--samples N]
                      [--rounds N] [--only GROUP]... [--json FILE] [--compare EXE]
(scripts/bench passes the paths.)

Groups: digit, frame, tape, switch, startup, roll. Needs python3-xlib (Debian's python3, which is why
the first line names /usr/bin/python3), wine, Xvfb; scripts/deps installs them.
"""

import argparse
import json
import os
import platform
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "e2e"))
import harness  # noqa: E402

try:
    from Xlib import X, XK, display as xdisplay  # noqa: E402
    from Xlib.ext import damage, xtest  # noqa: E402
except ImportError:
    sys.exit("frame_bench: needs python3-xlib for Debian's /usr/bin/python3 (scripts/deps)")


class BenchError(Exception):
    pass


class FailedStart(BenchError):
    pass


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


def scaled(dpi, v):
    return int(v * dpi / 96 + 0.5)


# --- the themes -----------------------------------------------------------------------------

FLAT = "Koyu gri"
RADIAL = "Deniz mavisi"
PATTERNS = ["Zebra", "Leopar", "Askerî kamuflaj"]
SCENES = ["Kış", "Bahar", "Yaz", "Sonbahar", "Gece"]
# The theme before each picture theme in the table's order (F2 steps to the next one), and the
# flat pair that anchors the switches.
BEFORE = {"Zebra": "Yeşil", "Leopar": "Lacivert", "Askerî kamuflaj": "Açık yeşil",
          "Kış": "Kırmızı", "Bahar": "Askerî kamuflaj", "Yaz": "Turuncu", "Sonbahar": "Siyah",
          "Gece": "Füme", "Koyu kırmızı": FLAT}
SWITCH_ANCHOR = "Koyu kırmızı"

NOTEPAD = r"C:\windows\system32\notepad.exe"
NOTEPAD_TITLE = "Notepad|Not Defteri"  # Wine's English and Turkish titles

# Cached rates, so that the rate line shows figures as it does on a user's machine.
CACHED_RATES = ("usd=34.123400\r\neur=36.543200\r\naltin=2950.120000\r\n"
                "tarih=2026-12-18 16:05\r\nkaynak=Truncgil\r\n")


# --- the X side -------------------------------------------------------------------------------

class Observer:
    """One X connection for the whole run: XTEST input, the DAMAGE events of every top-level
    window (a damage object is made for each window as it is created, before it can be drawn
    into), and the windows' creation, mapping and destruction."""

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        for ext in ("DAMAGE", "XTEST"):
            if not self.d.has_extension(ext):
                raise BenchError(f"the X server lacks the {ext} extension")
        self.d.damage_query_version()
        self.damage_event = self.d.query_extension("DAMAGE").first_event + \
            damage.DamageNotifyCode
        # A damage object cannot be made for Wine's input-only helper windows: BadMatch, which
        # says nothing about the windows that are drawn.
        self.d.set_error_handler(lambda *args: None)
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.damage = {}     # window id -> [(time, x, y, w, h)]
        self.mapped = []     # (time, window id)
        self.destroyed = set()
        self.d.sync()

    def pump(self, timeout):
        """Reads the events that arrive within timeout seconds (at least those waiting)."""
        if not self.d.pending_events():
            select.select([self.d.fileno()], [], [], max(0.0, timeout))
        while self.d.pending_events():
            e = self.d.next_event()
            t = now()
            if e.type == self.damage_event:
                a = e.area
                self.damage.setdefault(e.drawable.id, []).append((t, a.x, a.y, a.width,
                                                                  a.height))
            elif e.type == X.CreateNotify:
                # The server reuses the ids of a client that has gone.
                self.destroyed.discard(e.window.id)
                self.damage.pop(e.window.id, None)
                e.window.damage_create(damage.DamageReportRawRectangles)
                self.d.flush()
            elif e.type == X.MapNotify:
                self.mapped.append((t, e.window.id))
            elif e.type == X.DestroyNotify:
                self.destroyed.add(e.window.id)
                self.damage.pop(e.window.id, None)

    def wait(self, what, probe, timeout):
        deadline = now() + timeout
        while True:
            self.pump(0)
            value = probe()
            if value:
                return value
            left = deadline - now()
            if left <= 0:
                raise BenchError(f"timed out after {timeout:g} s waiting for {what}")
            self.pump(min(left, 0.05))

    def damage_after(self, wid, t):
        return [d for d in self.damage.get(wid, []) if d[0] > t]

    def name(self, wid):
        try:
            return self.d.create_resource_object("window", wid).get_wm_name() or ""
        except Exception:  # the window went in the meantime
            return ""

    def size(self, wid):
        g = self.d.create_resource_object("window", wid).get_geometry()
        return g.width, g.height

    def pixel(self, wid, x, y):
        img = self.d.create_resource_object("window", wid).get_image(x, y, 1, 1, X.ZPixmap,
                                                                     0xFFFFFFFF)
        b, g, r = img.data[0], img.data[1], img.data[2]
        return r, g, b

    def key(self, name):
        """Presses and releases a key at the X server; the time just before it was sent."""
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise BenchError(f"no key code for {name}")
        t = now()
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.flush()
        return t

    def park_pointer(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()


# --- one program under test -------------------------------------------------------------------

class Program:
    """One run of Kalvora.exe (or of notepad) with its window watched by the observer."""

    def __init__(self, bench, args, cwd, title):
        """title: a regular expression that the window's name matches."""
        self.bench, self.args, self.cwd, self.title = bench, args, cwd, re.compile(title)
        self.proc = None
        self.wid = None

    def start(self):
        """Starts the program and waits for its window to be mapped. Now and then under Wine a
        program exits with status 1 before its window (its window could not be made): that
        start is made once more and counted in the report; it is no sample."""
        try:
            return self.start_once()
        except FailedStart:
            self.bench.failed_starts += 1
            return self.start_once()

    def start_once(self):
        b = self.bench
        b.obs.park_pointer(b.stage.screen[0] - 1, b.stage.screen[1] - 1)
        self.log = os.path.join(self.cwd, "wine-stderr.txt")
        with open(self.log, "wb") as log:
            self.started = now()
            self.proc = b.stage.spawn(self.args, cwd=self.cwd, stdout=subprocess.DEVNULL,
                                      stderr=log)

        def window():
            if self.proc.poll() is not None:
                with open(self.log, "rb") as f:
                    said = f.read().decode(errors="replace").strip()[-800:]
                failure = FailedStart if self.proc.returncode == 1 else BenchError
                raise failure(f"{self.args[-1]} exited with {self.proc.returncode} before its "
                              f"window; Wine said: {said or '(nothing)'}")
            for t, w in b.obs.mapped:
                if t > self.started and w not in b.obs.destroyed and \
                        self.title.search(b.obs.name(w)):
                    return t, w
            return None

        self.mapped_at, self.wid = b.obs.wait(f"the {self.args[-1]} window", window, 30)
        return self

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)
        if self.wid is not None:
            self.bench.obs.wait("the window to go", lambda: self.wid in self.bench.obs.destroyed,
                                10)

    def settle(self, since, updates=0, quiet=0.03, timeout=1.5):
        """Waits until at least `updates` screen updates came after `since` and none for
        `quiet` seconds (bounded: a program that stays still ends the wait at the time-out)."""
        obs = self.bench.obs
        deadline = now() + timeout
        while now() < deadline:
            obs.pump(0.01)
            ups = obs.damage_after(self.wid, since)
            last = ups[-1][0] if ups else since
            if len(ups) >= updates and now() - last >= quiet:
                return

    def first_update(self, accept=lambda: True, timeout=30):
        """The time of the first screen update of the window after start after which accept()
        holds."""
        seen = 0
        deadline = now() + timeout
        while True:
            ups = self.bench.obs.damage_after(self.wid, self.started)
            # Of updates that came together, the last is taken: the pixel shows all of them.
            if len(ups) > seen and accept():
                return ups[-1][0]
            seen = len(ups)
            if now() > deadline:
                raise BenchError(f"no painted frame of {self.args[-1]} within {timeout:g} s")
            self.bench.obs.pump(0.05)


def roll_text(entries):
    """A paper roll file of so many entries, a day's worth of calculations per 500."""
    lines = ["\ufeff"]
    for n in range(entries):
        day, sec = 1 + n // 500 % 28, n % 500 * 60
        result = f"{1234.5 + n * 1.18:.2f}".replace(".", ",")
        lines.append(f"2026-11-{day:02d} {8 + sec // 3600:02d}:{sec // 60 % 60:02d}:00\t"
                     f"1.234,5 + {n} × 1,18 =\t{result}\r\n")
    return "".join(lines)


class Kalvora(Program):
    def __init__(self, bench, theme, roll=0, exe=None):
        name = theme if not roll else f"{theme}|roll{roll}"
        # Benchmarks built on this one may give folders of their own, by name alone.
        folder = bench.folder(name, exe) if exe else bench.folder(name)
        extra = "rulo=1\r\n" if roll else ""
        with open(os.path.join(folder, "Kalvora.ini"), "wb") as f:
            f.write((f"tema={theme}\r\n" + extra + CACHED_RATES + bench.feeds.ini())
                    .encode("utf-8"))
        if roll:
            with open(os.path.join(folder, "Kalvora-rulo.txt"), "wb") as f:
                f.write(roll_text(roll).encode("utf-8"))
        super().__init__(bench, ["wine", "Kalvora.exe"], folder, "^Kalvora$")
        self.scene = theme in SCENES
        self.origin = None

    def client_origin(self):
        """Where the client area starts inside the X window: Wine draws an even frame left,
        right and below, and the caption above. Read from the window's size at the start, with
        the starting theme's client size; a later resize keeps the top left corner."""
        if self.origin is None:
            dpi = self.bench.stage.dpi
            w, h = self.bench.obs.size(self.wid)
            cw, ch = scaled(dpi, 500), scaled(dpi, 680 if self.scene else 614)
            side = (w - cw) // 2
            self.origin = side, h - ch - side
        return self.origin

    def shows_display(self):
        """Whether the display box is on the screen: a point of its background (left of any
        number) is no longer the black of a window surface that was never painted."""
        dpi = self.bench.stage.dpi
        x, y = self.client_origin()
        return self.bench.obs.pixel(self.wid, x + scaled(dpi, 30), y + scaled(dpi, 133)) != \
            (0, 0, 0)

    def start(self):
        super().start()
        self.painted_at = self.first_update(self.shows_display)
        self.settle(self.painted_at)
        return self

    def key_update(self, key, timeout=10):
        """A key pressed at the X server: seconds to the first screen update, or None when none
        came; returns once the key's flash has ended and the window is still."""
        obs = self.bench.obs
        t = obs.key(key)
        try:
            first = obs.wait("a screen update", lambda: obs.damage_after(self.wid, t), timeout)
        except BenchError:
            return None
        # The key flashes: a second update ends it (110 ms later).
        self.settle(t, updates=2)
        return first[0][0] - t

    # Points of the background outside the panel and the keys (96-dpi units, client
    # coordinates), in the part of the client area that every theme has.
    BACKGROUND = [(4, 100), (496, 100), (4, 400), (496, 400), (250, 4), (250, 605)]

    def background(self):
        x0, y0 = self.client_origin()
        dpi = self.bench.stage.dpi
        return tuple(self.bench.obs.pixel(self.wid, x0 + scaled(dpi, x), y0 + scaled(dpi, y))
                     for x, y in self.BACKGROUND)

    def switch_update(self, target, timeout=5):
        """F2 pressed at the X server: seconds to the first screen update after which the
        window shows the background `target` (the next theme's, read from a program started
        with it), or None when none did within timeout. A resize first shows the old picture
        at the new size, so the first update is not always the frame."""
        obs = self.bench.obs
        if self.background() == target:
            raise BenchError("the background points do not tell the two themes apart")
        t = obs.key("F2")
        seen = 0
        while now() < t + timeout:
            obs.pump(0.01)
            ups = obs.damage_after(self.wid, t)
            # Of updates that came together, the last is taken: the pixels show all of them.
            if len(ups) > seen and self.background() == target:
                return ups[-1][0] - t
            seen = len(ups)
        return None

    def copied(self):
        """The display's text as Ctrl+C copies it, once every key typed before is handled."""
        stage, marker = self.bench.stage, "<nothing copied>"
        stage.set_clipboard(marker)
        stage.keys("ctrl+c")
        return harness.wait_until("the copied display", lambda: (lambda c: c if c != marker
                                                                 else None)(stage.clipboard()),
                                  30)

    def frames(self, count, warm):
        """Whole frames asked for by bench_redraw.exe inside Wine: the seconds from each request
        to the first screen update after it; (samples, dropped)."""
        b = self.bench
        with tempfile.TemporaryFile() as out:
            proc = b.stage.spawn(["wine", b.redraw, "Kalvora", str(count + warm), "15"],
                                 stdout=out, stderr=subprocess.DEVNULL)
            deadline = now() + 120 + count * 10
            while proc.poll() is None:
                if now() > deadline:
                    proc.kill()
                    raise BenchError("bench_redraw did not finish")
                b.obs.pump(0.02)
            # The last frame's update may still be on its way.
            b.obs.pump(0.05)
            self.settle(now(), quiet=0.03)
            if proc.returncode != 0:
                raise BenchError(f"bench_redraw failed ({proc.returncode})")
            out.seek(0)
            asked = [int(line.split()[0]) * 1e-7 for line in out.read().decode().split("\n")
                     if line.strip()]
        ups = b.obs.damage.get(self.wid, [])
        samples, dropped = [], 0
        for i, t in enumerate(asked):
            end = asked[i + 1] if i + 1 < len(asked) else float("inf")
            inside = [u for u in ups if t < u[0] < end]
            if i < warm:
                continue
            if len(inside) != 1:
                dropped += 1
                continue
            samples.append(inside[0][0] - t)
        return samples, dropped

    def type_tape(self, terms):
        """Types "1+" terms times through SendInput (one call, so the keys are queued at once
        and painted when the program has read them all)."""
        self.bench.stage.send("text:" + "1+" * terms)


# --- the benchmark ----------------------------------------------------------------------------

class Figure:
    def __init__(self, group, name, dpi, samples, dropped=0, anchor=None, goal=None):
        self.group, self.name, self.dpi = group, name, dpi
        self.samples = [s * 1000 for s in samples]
        self.dropped, self.anchor, self.goal = dropped, anchor, goal

    def median(self):
        return statistics.median(self.samples) if self.samples else None


class Bench:
    def __init__(self, args):
        self.args = args
        self.redraw = os.path.abspath(args.redraw)
        self.figures = []
        self.folders = {}
        self.failed_starts = 0
        self.log = sys.stderr

    def say(self, text):
        print(f"[{now() - self.began:6.1f} s] {text}", file=self.log, flush=True)

    def folder(self, theme, exe=None):
        key = (theme, exe)
        if key not in self.folders:
            f = tempfile.mkdtemp(prefix="app-", dir=self.stage.root)
            shutil.copy(exe or self.stage.exe, os.path.join(f, "Kalvora.exe"))
            self.folders[key] = f
        return self.folders[key]

    def add(self, *args, **kw):
        fig = Figure(*args, **kw)
        self.figures.append(fig)
        med = fig.median()
        self.say(f"{fig.name} @{fig.dpi}: " +
                 (f"median {med:.2f} ms of {len(fig.samples)}" if med is not None else
                  "no samples") + (f", {fig.dropped} dropped" if fig.dropped else ""))
        return fig

    def run(self):
        self.began = now()
        self.stage = harness.Stage(os.path.abspath(self.args.exe),
                                   os.path.abspath(self.args.input))
        try:
            # Tall enough for a scene theme's window at 144 dpi.
            self.stage.open(screen=(1920, 1200))
            self.obs = Observer(self.stage.env["DISPLAY"])
            # Every fetch waits for an answer that never comes, so none repaints the window.
            self.feeds = harness.FeedServer(
                self.stage, self.args.feed_server, self.args.fixtures,
                modes=[(harness.FeedServer.TRUNCGIL, "stall"), (harness.FeedServer.TCMB, "stall")],
                stall_seconds=3600)
            self.check_clock()
            groups = self.args.only or ["digit", "frame", "tape", "switch", "startup", "roll"]
            # Tape frames are measured at 96 dpi only.
            both = any(g in groups for g in ("digit", "frame", "switch", "startup"))
            for dpi in (96, 144) if both else (96,):
                if self.stage.dpi != dpi:
                    self.stage.set_dpi(dpi)
                if "digit" in groups or "frame" in groups:
                    self.themes(dpi, "digit" in groups, "frame" in groups)
                if "switch" in groups:
                    self.switches(dpi)
                if "tape" in groups and dpi == 96:
                    self.tapes(dpi)
                if "startup" in groups:
                    self.startup(dpi)
                if "roll" in groups and dpi == 96:
                    self.roll_frames(dpi)
        finally:
            self.stage.close()
        self.elapsed = now() - self.began

    def check_clock(self):
        """bench_redraw's times are compared with this process's: Wine's performance counter
        must be the host's CLOCK_MONOTONIC_RAW."""
        before = now()
        code, err, out = self.stage.run_wine([self.redraw, "--clock"], 60, output=True)
        after = now()
        if code != 0:
            raise BenchError(f"bench_redraw --clock failed ({code}): {err}")
        t = int(out.split()[0]) * 1e-7
        if not before <= t <= after:
            raise BenchError("Wine's performance counter is not CLOCK_MONOTONIC_RAW here "
                             f"({t:.3f} s, outside {before:.3f}..{after:.3f}): full frames cannot "
                             "be timed against the X server's updates")

    def theme_list(self):
        if self.args.quick:
            return [FLAT, RADIAL, "Zebra", "Kış"]
        return [FLAT, RADIAL] + PATTERNS + SCENES

    def key_floor(self, dpi):
        """A character typed into notepad, to the first screen update of its window wider than
        the caret (whose blinking updates a column of one or two pixels twice a second): what
        the key path through the X server and Wine costs a program that paints little. The keys
        come 0.3 s apart: typed faster (50 ms apart), notepad's next update comes several
        milliseconds later."""
        n, obs = self.args.samples, self.obs
        p = Program(self, ["wine", NOTEPAD], self.stage.root, NOTEPAD_TITLE).start()
        try:
            p.first_update()
            p.settle(now(), quiet=0.1)
            got, dropped = [], 0
            for i in range(n + 1):
                t = obs.key("a")
                try:
                    first = obs.wait("a screen update", lambda: [
                        u for u in obs.damage_after(p.wid, t) if u[3] > scaled(dpi, 3)], 10)
                except BenchError:
                    dropped += 1
                    continue
                p.settle(t, updates=1)
                while now() < t + 0.3:
                    obs.pump(0.01)
                if i > 0:  # the first key of a run is a warm-up, as in Kalvora
                    got.append(first[0][0] - t)
        finally:
            p.stop()
        self.add("digit", "notepad: typed character", dpi, got, dropped,
                 anchor=("digit", FLAT, dpi))

    def themes(self, dpi, digits, frames):
        n = self.args.samples
        if digits:
            self.key_floor(dpi)
        keys = [str(d) for d in range(1, 9)]
        for theme in self.theme_list():
            app = Kalvora(self, theme).start()
            try:
                if digits:
                    app.key_update("0")  # warm-up: the first key of a run makes its fonts
                    got, dropped, i = [], 0, 0
                    while len(got) + dropped < n:
                        s = app.key_update(keys[i % len(keys)])
                        i += 1
                        if s is None:
                            dropped += 1
                        else:
                            got.append(s)
                        if i % len(keys) == 0:
                            app.key_update("Escape")
                    self.add("digit", f"typed digit, {theme}", dpi, got, dropped,
                             anchor=("digit", FLAT, dpi),
                             goal=("ms", 1.5 if dpi == 96 else 2.5))
                    app.key_update("Escape")
                if frames:
                    got, dropped = app.frames(n, 1)
                    self.add("frame", f"full frame, {theme}", dpi, got, dropped,
                             anchor=("frame", FLAT, dpi), goal=("ms", 4 if dpi == 96 else 6))
            finally:
                app.stop()

    def switches(self, dpi):
        n = self.args.samples
        targets = [SWITCH_ANCHOR] + (["Zebra", "Kış"] if self.args.quick else PATTERNS + SCENES)
        got = {t: [] for t in targets}
        dropped = {t: 0 for t in targets}
        backgrounds = {}
        for target in targets:
            app = Kalvora(self, target).start()
            try:
                backgrounds[target] = app.background()
            finally:
                app.stop()
        # One sample of each theme per round, so that a slow moment of the machine is shared.
        for _ in range(n):
            for target in targets:
                app = Kalvora(self, BEFORE[target]).start()
                try:
                    # No one presses F2 within 0.3 s of the window appearing.
                    app.settle(app.painted_at, quiet=0.3, timeout=3)
                    s = app.switch_update(backgrounds[target])
                    if s is None:
                        dropped[target] += 1
                    else:
                        got[target].append(s)
                finally:
                    app.stop()
        for target in targets:
            if target == SWITCH_ANCHOR:
                name = f"switch to a flat theme ({FLAT} → {SWITCH_ANCHOR})"
            else:
                name = f"switch to {target} (from {BEFORE[target]})"
            self.add("switch", name, dpi, got[target], dropped[target],
                     anchor=("switch", SWITCH_ANCHOR, dpi),
                     goal=None if target == SWITCH_ANCHOR else ("x", 1.2))

    def tapes(self, dpi):
        n = self.args.samples
        app = Kalvora(self, FLAT).start()
        try:
            got, dropped = app.frames(n, 1)
            self.add("tape", f"frame, empty tape ({FLAT})", dpi, got, dropped,
                     anchor=("tape", "empty", dpi))
            for terms in (1, 100, 1000):
                app.key_update("Escape")
                app.type_tape(terms)
                # Every term typed: the running total is the number of terms.
                total = app.copied()
                if total.replace(".", "") != str(terms):
                    raise BenchError(f"typed {terms} terms, the display shows {total}")
                # The last keys' frame and the end of their flash follow each other closely.
                app.settle(now(), quiet=0.3, timeout=30)
                got, dropped = app.frames(n, 1)
                self.add("tape", f"frame, tape of {terms:,} term{'s' if terms > 1 else ''}", dpi,
                         got, dropped, anchor=("tape", "empty", dpi),
                         goal=("x", 1.2) if terms == 1000 else None)
        finally:
            app.stop()

    def roll_frames(self, dpi):
        n = self.args.samples
        for roll in (0, 10000):
            app = Kalvora(self, FLAT, roll).start()
            try:
                got, dropped = app.frames(n, 1)
                name = f"full frame, roll of {roll:,}" if roll else "full frame, no roll"
                self.add("roll", name, dpi, got, dropped, anchor=("roll", "no roll", dpi))
            finally:
                app.stop()

    def startup(self, dpi):
        rounds = self.args.rounds
        themes = [FLAT, "Leopar", "Kış"] if self.args.quick else [FLAT, RADIAL] + PATTERNS + SCENES
        # With --compare, each theme's start of the other exe follows its own in every round.
        before = self.args.compare and os.path.abspath(self.args.compare)
        kinds = [k for theme in themes
                 for k in (("notepad", theme, "before " + theme) if before else ("notepad", theme))]
        got = {k: [] for k in kinds}
        mapped = {k: [] for k in kinds}  # Kalvora's: where its time goes, next to notepad's
        notepad_paint = []
        for _ in range(rounds):
            for kind in kinds:
                if kind == "notepad":
                    p = Program(self, ["wine", NOTEPAD], self.stage.root, NOTEPAD_TITLE).start()
                    try:
                        painted = p.first_update()
                        got[kind].append(p.mapped_at - p.started)
                        notepad_paint.append(painted - p.started)
                    finally:
                        p.stop()
                else:
                    theme = kind[len("before "):] if kind.startswith("before ") else kind
                    app = Kalvora(self, theme, exe=before if kind != theme else None).start()
                    try:
                        got[kind].append(app.painted_at - app.started)
                        mapped[kind].append(app.mapped_at - app.started)
                    finally:
                        app.stop()
        anchor = ("startup", "notepad", dpi)
        self.add("startup", "notepad: start to window mapped", dpi, got["notepad"],
                 anchor=anchor)
        self.add("startup", "notepad: start to first screen update", dpi, notepad_paint,
                 anchor=anchor)
        for kind in themes:
            if before:
                self.add("startup", f"before: start to first painted frame, tema={kind}", dpi,
                         got["before " + kind], anchor=anchor)
            self.add("startup", f"start to window mapped, tema={kind}", dpi, mapped[kind],
                     anchor=anchor)
            self.add("startup", f"start to first painted frame, tema={kind}", dpi, got[kind],
                     anchor=anchor, goal=("x", 0.9))

    # --- the report ---------------------------------------------------------------------------

    def anchor_of(self, fig):
        group, key, dpi = fig.anchor
        for f in self.figures:
            if f.group != group or f.dpi != dpi:
                continue
            if (group in ("digit", "frame") and f.name.endswith(", " + key)) or \
                    (group == "switch" and key in f.name and f.goal is None) or \
                    (group == "tape" and "empty" in f.name) or \
                    (group == "roll" and f.name.endswith(key)) or \
                    (group == "startup" and f.name == "notepad: start to window mapped"):
                return f
        return None

    def table(self):
        rows = ["| Figure | dpi | n | median ms | min–max ms | × anchor | goal |",
                "|---|---|---|---|---|---|---|"]
        for f in self.figures:
            med = f.median()
            a = self.anchor_of(f) if f.anchor else None
            ratio = med / a.median() if med is not None and a and a.median() else None
            goal = ""
            if f.goal:
                unit, value = f.goal
                got = med if unit == "ms" else ratio
                mark = "" if got is None else (" ✓" if got <= value else " ✗")
                goal = (f"≤ {value:g} ms" if unit == "ms" else f"≤ {value:g} ×") + mark
            n = f"{len(f.samples)}" + (f" ({f.dropped} dropped)" if f.dropped else "")
            rows.append(f"| {f.name} | {f.dpi} | {n} | " +
                        (f"{med:.2f} | {min(f.samples):.2f}–{max(f.samples):.2f} | "
                         if med is not None else "– | – | ") +
                        (f"{ratio:.2f}" if ratio is not None else "–") + f" | {goal} |")
        return "\n".join(rows)

    def anchors_text(self):
        return ("Anchors (× anchor): typed digits and full frames against the same figure of "
                f"{FLAT} at the same dpi; switches against the switch to a flat theme at the same "
                "dpi; tape frames against the frame with an empty tape; the frame with a roll "
                "against the frame with none; start-up against notepad's start to its window "
                "mapped, all from this run.")

    def machine(self):
        try:
            with open("/proc/cpuinfo") as f:
                cpu = next((line.split(":", 1)[1].strip() for line in f
                            if line.startswith("model name")), platform.machine())
        except OSError:
            cpu = platform.machine()
        load = os.getloadavg()
        return (f"{cpu}, {os.cpu_count()} cores, load average {load[0]:.2f} / {load[1]:.2f} / "
                f"{load[2]:.2f} at the end")


def program_arguments(doc):
    """The parser with the programs and files every Wine benchmark here is given."""
    p = argparse.ArgumentParser(description=doc.split("\n")[0])
    p.add_argument("--exe", required=True)
    p.add_argument("--input", required=True, help="tests/e2e/e2e_tool.exe")
    p.add_argument("--redraw", required=True, help="bench/wine/bench_redraw.exe")
    p.add_argument("--feed-server", required=True)
    p.add_argument("--fixtures", required=True)
    return p


def main():
    p = program_arguments(__doc__)
    p.add_argument("--quick", action="store_true",
                   help="3 samples, 3 start-up rounds, four themes: checks that it still runs")
    p.add_argument("--samples", type=int, help="samples per figure (default 15, quick 3)")
    p.add_argument("--rounds", type=int, help="start-up rounds (default 15, quick 3)")
    p.add_argument("--only", action="append",
                   choices=["digit", "frame", "tape", "switch", "startup", "roll"])
    p.add_argument("--json", help="also write every sample to this file")
    p.add_argument("--compare", metavar="EXE",
                   help="start-up: also start this Kalvora.exe (say, an older build) after "
                        "each start of --exe, as figures marked 'before'")
    args = p.parse_args()
    args.samples = args.samples or (3 if args.quick else 15)
    args.rounds = args.rounds or (3 if args.quick else 15)

    bench = Bench(args)
    try:
        bench.run()
    except (BenchError, harness.Failure) as e:
        sys.exit(f"frame_bench: {e}")
    print(f"Kalvora frame benchmark under Wine on Xvfb, {time.strftime('%Y-%m-%d %H:%M %Z')}"
          + (" (quick)" if args.quick else ""))
    print(f"Machine: {bench.machine()}; run took {bench.elapsed:.0f} s.")
    print()
    print(bench.table())
    print()
    print(bench.anchors_text())
    if bench.failed_starts:
        print(f"{bench.failed_starts} program start(s) ended with status 1 before the window and "
              "were made again (no sample is taken from a failed start).")
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"date": time.strftime("%Y-%m-%dT%H:%M:%S%z"), "machine": bench.machine(),
                       "quick": args.quick,
                       "figures": [{"group": x.group, "name": x.name, "dpi": x.dpi,
                                    "samples_ms": x.samples, "dropped": x.dropped}
                                   for x in bench.figures]}, f, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
