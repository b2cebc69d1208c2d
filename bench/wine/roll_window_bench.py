#!/usr/bin/python3
"""Roll window benchmark of the real Kalvora.exe under Wine on a virtual X display (Xvfb), with
a Kalvora-rulo.txt of 10,000 entries beside it. Its own timer: this process's
CLOCK_MONOTONIC_RAW, from a key pressed at the X server (XTEST, from this process's own X
connection) to the moment this process receives the DAMAGE event of the screen update it
brought (frame_bench.py's observer):

  first opening    F6 on a freshly started program: the roll file read (10,000 entries), laid
                   out, the window made, placed, mapped and painted; to the first screen update
                   of the roll window after which the middle of its client area is painted
                   (no longer the black of a surface never drawn); a fresh program each sample
  opening again    Esc, then F6 on the same program: the window kept, laid out again, shown
  scroll step      PageUp in the open roll (the selection a page up, the paper scrolled with
                   it): to the roll window's first screen update
  typed digit      a digit in the main window of the same program: the anchor, what the key
                   path through the X server and Wine costs (and one frame of the calculator)

Medians with min and max, and each figure against the typed digit of the same run.

Usage: roll_window_bench.py --exe Kalvora.exe --input e2e_tool.exe --redraw bench_redraw.exe
                            --feed-server feed_server.py --fixtures DIR [--samples N]
(the same helpers as frame_bench.py; scripts/bench builds them). Needs python3-xlib for
Debian's /usr/bin/python3, wine, Xvfb.
"""

import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import frame_bench as fb  # noqa: E402
from frame_bench import BenchError, now  # noqa: E402

harness = fb.harness
ENTRIES = 10000


def roll_text(count):
    """A roll file of count entries over a few days, as the program writes them."""
    lines = ["\ufeff"]
    for n in range(count):
        day, rest = 1 + n // 4000, n % 4000
        result = f"{1456.71 + n * 1.18:.2f}".replace(".", ",")
        lines.append(f"2026-12-{day:02d} {8 + rest // 400:02d}:{rest // 7 % 60:02d}:"
                     f"{rest % 60:02d}\t1.234,5 + {n} × 1,18 =\t{result}\r\n")
    return "".join(lines).encode("utf-8")


class RollBench:
    def __init__(self, args):
        self.args = args
        self.redraw = os.path.abspath(args.redraw)
        self.failed_starts = 0
        self.figures = []
        self.folders = {}

    def say(self, text):
        print(f"[{now() - self.began:6.1f} s] {text}", file=sys.stderr, flush=True)

    def folder(self, theme):
        """One folder for every start: the exe and the roll file, rewritten before each start
        (the settings file is written by frame_bench.Kalvora)."""
        if theme not in self.folders:
            f = tempfile.mkdtemp(prefix="app-", dir=self.stage.root)
            shutil.copy(self.stage.exe, os.path.join(f, "Kalvora.exe"))
            self.folders[theme] = f
        with open(os.path.join(self.folders[theme], "Kalvora-rulo.txt"), "wb") as out:
            out.write(self.roll)
        return self.folders[theme]

    def add(self, name, samples, dropped=0, goal=None):
        self.figures.append((name, [s * 1000 for s in samples], dropped, goal))
        self.say(f"{name}: median {statistics.median(samples) * 1000:.2f} ms of {len(samples)}"
                 if samples else f"{name}: no samples")

    def roll_window(self, app, since):
        """The roll window mapped after `since`: a window of the program that is not the main
        one, of the size of the roll (as high as the main window; popup menus are not opened
        here)."""
        obs = self.obs
        for t, w in obs.mapped:
            if t > since and w != app.wid and w not in obs.destroyed and \
                    self.title_of(w) == "Kağıt rulo":
                return w
        return None

    def title_of(self, wid):
        """_NET_WM_NAME, the UTF-8 title Wine sets beside WM_NAME."""
        d = self.obs.d
        try:
            prop = d.create_resource_object("window", wid).get_full_property(
                d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"))
        except Exception:  # the window went in the meantime
            return ""
        value = prop.value if prop else b""
        return value.decode("utf-8", errors="replace") if isinstance(value, bytes) else str(value)

    def painted(self, wid):
        w, h = self.obs.size(wid)
        return self.obs.pixel(wid, w // 2, h // 2) != (0, 0, 0)

    def open_roll(self, app, known=None):
        """F6: seconds to the first update of the roll window after which it shows its paper,
        and the window; known is the window of an earlier opening."""
        obs = self.obs
        t = obs.key("F6")
        wid = known or obs.wait("the roll window", lambda: self.roll_window(app, t), 10)
        seen = 0
        deadline = t + 10
        while now() < deadline:
            ups = obs.damage_after(wid, t)
            if len(ups) > seen and self.painted(wid):
                first = ups[-1][0] - t
                self.settle(wid, t)
                return first, wid
            seen = len(ups)
            obs.pump(0.01)
        raise BenchError("the roll window showed no paper within 10 s")

    def settle(self, wid, since, quiet=0.05, timeout=2):
        deadline = now() + timeout
        while now() < deadline:
            self.obs.pump(0.01)
            ups = self.obs.damage_after(wid, since)
            if ups and now() - ups[-1][0] >= quiet:
                return

    def key_to_update(self, wid, key):
        obs = self.obs
        t = obs.key(key)
        try:
            first = obs.wait("a screen update", lambda: obs.damage_after(wid, t), 5)
        except BenchError:
            return None
        self.settle(wid, t)
        return first[0][0] - t

    def run(self):
        self.began = now()
        self.roll = roll_text(ENTRIES)
        self.stage = harness.Stage(os.path.abspath(self.args.exe),
                                   os.path.abspath(self.args.input))
        n = self.args.samples
        try:
            self.stage.open(screen=(1920, 1200))
            self.obs = fb.Observer(self.stage.env["DISPLAY"])
            self.feeds = harness.FeedServer(
                self.stage, self.args.feed_server, self.args.fixtures,
                modes=[(harness.FeedServer.TRUNCGIL, "stall"), (harness.FeedServer.TCMB, "stall")],
                stall_seconds=3600)
            first, again, steps, digits = [], [], [], []
            dropped = {"step": 0, "digit": 0}
            for i in range(n):
                app = fb.Kalvora(self, fb.FLAT).start()
                try:
                    # The anchor first, while the main window has the keys.
                    app.key_update("0")  # the first key of a run makes its fonts
                    s = app.key_update(str(1 + i % 8))
                    if s is None:
                        dropped["digit"] += 1
                    else:
                        digits.append(s)
                    app.key_update("Escape")
                    took, wid = self.open_roll(app)
                    first.append(took)
                    # From no selection PageUp selects the newest entry: a warm-up.
                    self.key_to_update(wid, "Prior")
                    for _ in range(3):
                        s = self.key_to_update(wid, "Prior")
                        if s is None:
                            dropped["step"] += 1
                        else:
                            steps.append(s)
                    self.key_to_update(wid, "Escape")
                    took, _ = self.open_roll(app, wid)
                    again.append(took)
                finally:
                    app.stop()
            self.add("typed digit, main window (anchor)", digits, dropped["digit"])
            self.add(f"F6 to the first paint, first opening ({ENTRIES:,} entries)", first,
                     goal=50)
            self.add("F6 to the first paint, opening again", again, goal=50)
            self.add("PageUp to the repaint, scroll step", steps, dropped["step"], goal=5)
        finally:
            self.stage.close()
        self.elapsed = now() - self.began

    def table(self):
        anchor = statistics.median(self.figures[0][1]) if self.figures[0][1] else None
        rows = ["| Figure | n | median ms | min–max ms | × anchor | goal |",
                "|---|---|---|---|---|---|"]
        for name, samples, dropped, goal in self.figures:
            n = f"{len(samples)}" + (f" ({dropped} dropped)" if dropped else "")
            if not samples:
                rows.append(f"| {name} | {n} | – | – | – | |")
                continue
            med = statistics.median(samples)
            mark = "" if goal is None else f"≤ {goal} ms" + (" ✓" if med <= goal else " ✗")
            ratio = f"{med / anchor:.2f}" if anchor else "–"
            rows.append(f"| {name} | {n} | {med:.2f} | {min(samples):.2f}–{max(samples):.2f} | "
                        f"{ratio} | {mark} |")
        return "\n".join(rows)


def main():
    p = fb.program_arguments(__doc__)
    p.add_argument("--samples", type=int, default=9, help="program starts (default 9)")
    args = p.parse_args()
    bench = RollBench(args)
    try:
        bench.run()
    except (BenchError, harness.Failure) as e:
        sys.exit(f"roll_window_bench: {e}")
    print(f"Kalvora roll window benchmark under Wine on Xvfb, {time.strftime('%Y-%m-%d %H:%M %Z')}")
    print(f"Machine: {fb.Bench.machine(bench)}; run took {bench.elapsed:.0f} s.")
    print()
    print(bench.table())


if __name__ == "__main__":
    main()
