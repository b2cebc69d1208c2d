#!/usr/bin/python3
"""Hostile files benchmark of the real Kalvora.exe under Wine on a virtual X display (Xvfb):
what a settings file or a paper roll that no program wrote costs the window and the memory.

For each case a fresh folder holds the exe, a settings file and a roll file, one of the two
replaced by the hostile file:

  /dev/zero link   a symbolic link to the device that never ends
  FIFO             a named pipe that nobody writes
  1 GB sparse      a file of 1 GB of zeros that takes no room on the disk
  100 MB line      for Kalvora.ini "tema=" and 100 MB of "x"; for Kalvora-rulo.txt one line of
                   100 MB of "x" after the byte-order mark

and "normal" (both files sound, a roll of 100 entries) is the anchor. Two figures per start:

  start to window  `wine Kalvora.exe` spawned to the first screen update after which the display
                   box is painted (frame_bench.py's start-up figure; this process's
                   CLOCK_MONOTONIC_RAW to the DAMAGE event at its own X connection)
  peak memory      VmHWM of the Kalvora.exe process (under Wine the process spawned is the
                   program itself) after the idle timer opened the roll (2.5 s after the
                   window), one calculation was written ("1+1=", typed at the X server) and the
                   roll window was opened (F6) and painted: everything that reads either file

Medians with min and max; start-up against the normal start, memory as the difference from it.
When Kalvora.ini beside the exe cannot hold the settings (a link to a device, a FIFO), they go to
APPDATA\\Kalvora\\Kalvora.ini, which is written first with the feeds pointed at a server that
never answers and removed after each start; a 1 GB or 100 MB Kalvora.ini is a regular file that
is not read, so that start uses the default feed addresses: the prefix's proxy is set to a port
where nothing listens, so no start reaches the real feeds.

Usage: hostile_files_bench.py --exe Kalvora.exe --input e2e_tool.exe --redraw bench_redraw.exe
                              --feed-server feed_server.py --fixtures DIR [--samples N]
                              [--only ini|roll]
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
KINDS = ["/dev/zero link", "FIFO", "1 GB sparse", "100 MB line"]


def roll_text(count):
    lines = ["\ufeff"]
    for n in range(count):
        lines.append(f"2026-12-01 {8 + n // 3600:02d}:{n // 60 % 60:02d}:{n % 60:02d}\t"
                     f"{n} + 1 =\t{n + 1}\r\n")
    return "".join(lines).encode("utf-8")


def make_hostile(path, kind, which):
    if os.path.lexists(path):
        os.remove(path)
    if kind == "/dev/zero link":
        os.symlink("/dev/zero", path)
    elif kind == "FIFO":
        os.mkfifo(path)
    elif kind == "1 GB sparse":
        with open(path, "wb") as f:
            f.truncate(1 << 30)
    elif kind == "100 MB line":
        with open(path, "wb") as f:
            f.write(b"tema=" if which == "ini" else b"\xef\xbb\xbf")
            chunk = b"x" * (1 << 20)
            for _ in range(100):
                f.write(chunk)
            f.write(b"\r\n")


class HostileBench:
    def __init__(self, args):
        self.args = args
        self.redraw = os.path.abspath(args.redraw)
        self.failed_starts = 0
        self.rows = []
        self.next_folder = None

    def say(self, text):
        print(f"[{now() - self.began:6.1f} s] {text}", file=sys.stderr, flush=True)

    def folder(self, _theme):
        return self.next_folder

    def roll_window(self, app, since):
        obs = self.obs
        for t, w in obs.mapped:
            if t > since and w != app.wid and w not in obs.destroyed:
                return w
        return None

    def per_user(self):
        users = os.path.join(self.stage.prefix, "drive_c", "users")
        for user in sorted(os.listdir(users)):
            roaming = os.path.join(users, user, "AppData", "Roaming")
            if user != "Public" and os.path.isdir(roaming):
                return os.path.join(roaming, "Kalvora")
        raise BenchError(f"no user's AppData in {users}")

    def one_start(self, which, kind):
        """(seconds to the painted window, peak kB) of one start with the hostile file."""
        self.next_folder = tempfile.mkdtemp(prefix="app-", dir=self.stage.root)
        shutil.copy(self.stage.exe, os.path.join(self.next_folder, "Kalvora.exe"))
        per_user = self.per_user()
        os.makedirs(per_user, exist_ok=True)
        with open(os.path.join(per_user, "Kalvora.ini"), "wb") as f:
            f.write(self.feeds.ini().encode("utf-8"))
        app = fb.Kalvora(self, fb.FLAT)
        with open(os.path.join(self.next_folder, "Kalvora-rulo.txt"), "wb") as f:
            f.write(self.roll)
        if kind != "normal":
            name = "Kalvora.ini" if which == "ini" else "Kalvora-rulo.txt"
            make_hostile(os.path.join(self.next_folder, name), kind, which)
        try:
            app.start()
            took = app.painted_at - app.started
            time.sleep(2.5)  # the idle timer opens and counts the roll 2 s after the window
            self.stage.type("1+1=")
            t = self.obs.key("F6")
            wid = self.obs.wait("the roll window", lambda: self.roll_window(app, t), 10)
            self.obs.wait("the roll window's first paint",
                          lambda: self.obs.damage_after(wid, t), 10)
            app.settle(t, quiet=0.2, timeout=3)
            with open(f"/proc/{app.proc.pid}/status") as f:
                peak = next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
            return took, peak
        finally:
            app.stop()
            for name in ("Kalvora.ini", "Kalvora-rulo.txt"):
                try:
                    os.remove(os.path.join(per_user, name))
                except FileNotFoundError:
                    pass
            shutil.rmtree(self.next_folder, ignore_errors=True)

    def run(self):
        self.began = now()
        self.roll = roll_text(100)
        self.stage = harness.Stage(os.path.abspath(self.args.exe),
                                   os.path.abspath(self.args.input))
        n = self.args.samples
        try:
            self.stage.open(screen=(1920, 1200))
            internet = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings"
            self.stage.wine("reg", "add", internet, "/v", "ProxyEnable", "/t", "REG_DWORD",
                            "/d", "1", "/f")
            self.stage.wine("reg", "add", internet, "/v", "ProxyServer", "/d", "127.0.0.1:9",
                            "/f")
            self.obs = fb.Observer(self.stage.env["DISPLAY"])
            self.feeds = harness.FeedServer(
                self.stage, self.args.feed_server, self.args.fixtures,
                modes=[(harness.FeedServer.TRUNCGIL, "stall"), (harness.FeedServer.TCMB, "stall")],
                stall_seconds=3600)
            cases = [("", "normal")]
            for which in self.args.only or ["ini", "roll"]:
                cases += [(which, kind) for kind in KINDS]
            # Round after round, so that a change of the machine's load reaches every case.
            samples = {c: [] for c in cases}
            for _ in range(n):
                self.one_start("", "normal")  # a warm-up of the server and the caches
                for which, kind in cases:
                    samples[(which, kind)].append(self.one_start(which, kind or "normal"))
                    took, peak = samples[(which, kind)][-1]
                    self.say(f"{which or '-'} {kind}: {took * 1000:.0f} ms, {peak / 1024:.1f} MB")
            self.samples = samples
            self.cases = cases
        finally:
            self.stage.close()
        self.elapsed = now() - self.began

    def table(self):
        base = self.samples[("", "normal")]
        base_ms = statistics.median(s[0] for s in base) * 1000
        base_mb = statistics.median(s[1] for s in base) / 1024
        rows = ["| File | Case | n | start to window, median (min–max) ms | × normal | "
                "peak memory, median (min–max) MB | above normal MB |",
                "|---|---|---|---|---|---|---|"]
        for which, kind in self.cases:
            ms = [s[0] * 1000 for s in self.samples[(which, kind)]]
            mb = [s[1] / 1024 for s in self.samples[(which, kind)]]
            file = {"": "both sound", "ini": "Kalvora.ini", "roll": "Kalvora-rulo.txt"}[which]
            rows.append(f"| {file} | {kind} | {len(ms)} | {statistics.median(ms):.0f} "
                        f"({min(ms):.0f}–{max(ms):.0f}) | {statistics.median(ms) / base_ms:.2f} | "
                        f"{statistics.median(mb):.1f} ({min(mb):.1f}–{max(mb):.1f}) | "
                        f"{statistics.median(mb) - base_mb:+.1f} |")
        return "\n".join(rows)


def main():
    p = fb.program_arguments(__doc__)
    p.add_argument("--samples", type=int, default=5, help="starts per case (default 5)")
    p.add_argument("--only", action="append", choices=["ini", "roll"])
    args = p.parse_args()
    bench = HostileBench(args)
    try:
        bench.run()
    except (BenchError, harness.Failure) as e:
        sys.exit(f"hostile_files_bench: {e}")
    print(f"Kalvora hostile files benchmark under Wine on Xvfb, "
          f"{time.strftime('%Y-%m-%d %H:%M %Z')}")
    print(f"Machine: {fb.Bench.machine(bench)}; run took {bench.elapsed:.0f} s.")
    print()
    print(bench.table())


if __name__ == "__main__":
    main()
