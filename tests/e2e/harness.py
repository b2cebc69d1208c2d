"""The machinery of Kalvora's end-to-end tests: a Wine prefix and an Xvfb display of the run's
own, the real Kalvora.exe started from a fresh folder, and the ways to drive and watch it
(xdotool for keys and clicks at the X server, SendInput for characters beyond ASCII, the Windows
clipboard read inside Wine, screenshots for flat colours, the settings file beside the exe). Python 3 standard library only.

Everything started here is stopped by Stage.close(), and every child gets SIGKILL from the
kernel should this process die first, so nothing outlives a killed run.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1
_ADDR_NO_RANDOMIZE = 0x0040000


def _die_with_parent():
    """Run in every child before it starts: SIGKILL when this process dies, and no address
    randomisation (inherited by what it starts in turn). With randomisation the heap of a Wine
    process begins anywhere in a gigabyte above its loader, and about one start in some hundreds
    it lands on the page Wine must map at 0x7ffe0000: the process then exits with 1 at once
    ("failed to map the shared user data")."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)
    _libc.personality(_libc.personality(0xFFFFFFFF) | _ADDR_NO_RANDOMIZE)


class Failure(Exception):
    pass


def wait_until(what, probe, timeout=10.0, interval=0.05):
    """Polls probe() until it returns a true value, which is returned; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


class Screenshot:
    """A PPM picture of the whole screen; pixel(x, y) is an (r, g, b) tuple."""

    def __init__(self, data):
        # P6 header: magic, width, height, maximum value, each followed by white space.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("unexpected screenshot format")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def row(self, x, y, n):
        """The bytes of n pixels from (x, y) to the right."""
        i = (y * self.width + x) * 3
        return self.pixels[i:i + 3 * n]

    def crop(self, x, y, w, h):
        """The rows of the w x h area at (x, y), cut to the screen's bottom edge."""
        return [self.row(x, y + i, w) for i in range(max(0, min(h, self.height - y)))]


class Stage:
    """One Wine prefix and one X display for a whole run of tests."""

    def __init__(self, exe, input_exe, keep=False, screen=(1280, 1024)):
        self.exe = exe
        self.input_exe = input_exe
        self.keep = keep
        self.root = tempfile.mkdtemp(prefix="kalvora-e2e-")
        self.prefix = os.path.join(self.root, "prefix")
        self.children = []
        self.env = dict(os.environ)
        for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "no_proxy",
                     "NO_PROXY"):
            self.env.pop(name, None)
        # KALVORA_E2E_WINEDEBUG lets a soak collect what Wine says (e.g. "err+all").
        self.env.update(WINEPREFIX=self.prefix,
                        WINEDEBUG=os.environ.get("KALVORA_E2E_WINEDEBUG", "-all"),
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.dpi = 96
        self.screen = screen

    # --- start and stop -----------------------------------------------------------------

    def spawn(self, args, **kw):
        p = subprocess.Popen(args, env=self.env, preexec_fn=_die_with_parent,
                             stdin=subprocess.DEVNULL, **kw)
        self.children.append(p)
        return p

    def start_display(self):
        # Xvfb picks a free display number itself and writes it to the pipe.
        r, w = os.pipe()
        size = f"{self.screen[0]}x{self.screen[1]}x24"
        # -noreset: by default Xvfb resets when its last client leaves, as at every restart of
        # the Wine server, and a Wine program that connected during the reset lost its connection:
        # Kalvora.exe then exited with 1 before its window (6 of 150 starts right after a restart
        # on two loaded cores; none of 150 with -noreset).
        self.xvfb = self.spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", size, "-nolisten",
                                "tcp", "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise Failure("Xvfb did not start")
            chunk = os.read(r, 16)
            if not chunk:
                raise Failure("Xvfb exited at start")
            number += chunk
        os.close(r)
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def keep_x_client(self):
        """Keeps one X client connected for the stage's life: when the last one leaves (every
        Wine process ends with a server restart), Xvfb resets and puts the pointer back in the
        middle of the screen, at a moment of its own."""
        self.spawn(["xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)

    def run_wine(self, args, timeout, output=False):
        """Runs a Wine program to its end: (exit status, what it wrote to stderr), and its
        standard output as bytes third when output is true. Not pipes for its output: a Wine
        process that it starts (the server, the desktop) would inherit them and hold them open
        long after the program ended."""
        with tempfile.TemporaryFile() as err, tempfile.TemporaryFile() as out:
            r = subprocess.run(["wine", *args], env=self.env,
                               stdout=out if output else subprocess.DEVNULL, stderr=err,
                               timeout=timeout, check=False, preexec_fn=_die_with_parent)
            err.seek(0)
            out.seek(0)
            result = (r.returncode, err.read().decode(errors="replace").strip())
            return result + (out.read(),) if output else result

    def wine(self, *args, timeout=60):
        code, err = self.run_wine(args, timeout)
        if code != 0:
            raise Failure(f"wine {' '.join(args)} failed ({code}): {err[-500:]}")

    def start_wine(self):
        subprocess.run(["wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=180, check=True,
                       preexec_fn=_die_with_parent)
        # Without a window manager: Wine draws its own frames and sets the focus itself, and
        # no hidden or closed window stalls; no audio driver, so key sounds cannot hang.
        self.wine("reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N",
                  "/f")
        self.wine("reg", "add", r"HKCU\Software\Wine\Drivers", "/v", "Audio", "/d", "", "/f")
        # No debugger for an unhandled exception: a crashing program ends at once with the
        # exception's code, as in scripts/wine-run (Wine's winedbg could let it end with 0).
        self.wine("reg", "add", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug",
                  "/v", "Debugger", "/d", "", "/f")
        self.set_dpi(96)

    def start_server(self):
        # A server of our own that stays between runs (warm starts) and dies with us.
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60, check=False)
        self.server = self.spawn(["wineserver", "-f", "-p"], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        # A program that runs until the stage closes, so Wine's desktop process never ends
        # between two tests (ending, it made a window opened in that moment fail now and then).
        self.hold = self.spawn(["wine", self.input_exe, "--hold"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)

    def wine_state(self):
        """For the report of a Wine program that ended early: whether the held program ended
        too (then the server ended every process) or still runs (then only that one ended)."""
        code, server = self.hold.poll(), self.server.poll()
        held = "the held program still runs" if code is None else f"the held program ended ({code})"
        return held + (", the server still runs" if server is None
                       else f", the server ended ({server})")

    def copy_prefix(self, dest):
        """A copy of the prefix as the server last saved it, for another stage: the server
        stops for the copy and starts again."""
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60, check=False)
        shutil.copytree(self.prefix, dest, symlinks=True)
        self.start_server()

    def set_dpi(self, dpi):
        """The screen dpi that the programs started from now on see. Wine reads LogPixels once
        per server session, so the server (with every Wine process) is restarted after it."""
        self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                  "REG_DWORD", "/d", str(dpi), "/f")
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.start_server()
        self.dpi = dpi

    def open(self, screen=None):
        if screen:
            self.screen = screen
        self.start_display()
        self.start_wine()

    def close(self):
        try:
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=20, check=False,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except (OSError, subprocess.TimeoutExpired):
            pass
        for p in reversed(self.children):
            if p.poll() is None:
                p.kill()
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        if not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)

    # --- the X side -----------------------------------------------------------------------

    def x(self, *args, timeout=10, check=True):
        r = subprocess.run(list(args), env=self.env, capture_output=True, timeout=timeout,
                           preexec_fn=_die_with_parent)
        if check and r.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {r.stderr.decode(errors='replace')}")
        return r.stdout.decode(errors="replace")

    def kalvora_windows(self):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kalvora$"],
                           env=self.env, capture_output=True, timeout=10)
        return [int(w) for w in r.stdout.split()]

    def geometry(self, wid):
        out = self.x("xdotool", "getwindowgeometry", "--shell", str(wid))
        g = dict(line.split("=", 1) for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def screenshot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, timeout=20,
                              check=True).stdout
        return Screenshot(data)

    def save_screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=20,
                       check=True)

    def keys(self, *names):
        self.x("xdotool", "key", "--delay", "20", *names)

    def type(self, text):
        """Types ASCII text at the X server, as a keyboard would. Characters that the X keymap
        lacks go through send(): xdotool types them by binding a spare key for a moment, and
        Wine reads that binding asynchronously, so now and then it sees another key or none."""
        if not all(" " <= ch <= "~" for ch in text):
            raise Failure(f"type() takes printable ASCII only, got {text!r}: use send()")
        self.x("xdotool", "type", "--delay", "20", text)

    def send(self, *steps):
        """Queues input with SendInput from inside Wine (tests/e2e/e2e_tool.cpp) to the Kalvora
        window: "text:TEXT" types any characters (KEYEVENTF_UNICODE), "key:NAME" presses a named
        key. When it returns the events are in the window's queue, ahead of whatever is typed
        next; input typed at the X server before it must have had its effect first (X events
        reach the window later than SendInput's)."""
        code, err = self.run_wine([self.input_exe, "Kalvora", *steps], 30)
        if code != 0:
            raise Failure(f"e2e_tool {' '.join(steps)} failed ({code}; {self.wine_state()}): "
                          f"{err}")

    def dpi_changed(self, dpi, rect):
        """Sends WM_DPICHANGED for dpi with the suggested outer rectangle (left, top, right,
        bottom) to the Kalvora window, from inside Wine; returns once the window handled it."""
        code, err = self.run_wine([self.input_exe, "--dpi-changed", "Kalvora", str(dpi),
                                   *(str(v) for v in rect)], 30)
        if code != 0:
            raise Failure(f"e2e_tool --dpi-changed {dpi} failed ({code}): {err}")

    def reader(self, *args, timeout=40):
        """Runs the tests' screen reader (tests/e2e/e2e_reader.cpp) to its end: its exit status
        and the lines it printed."""
        code, _, out = self.run_wine([self.reader_exe, *args], timeout, output=True)
        return code, out.decode("utf-8", errors="replace").splitlines()

    def start_reader(self, *args):
        """Starts the screen reader in the background for a command that takes a ready file
        (listen, outlive), and waits until it says it is ready. Returns a BackgroundReader."""
        return BackgroundReader(self, args)

    def clipboard(self):
        """The Windows clipboard's text (None when it holds none), read inside Wine."""
        code, _, out = self.run_wine([self.input_exe, "--clipboard-get"], 30, output=True)
        return out.decode("utf-8", errors="replace") if code == 0 else None

    def set_clipboard(self, text):
        """Puts text on the Windows clipboard, inside Wine: once this returns, a program's copy
        can only come after it."""
        code, err = self.run_wine([self.input_exe, "--clipboard-set", text], 30)
        if code != 0:
            raise Failure(f"cannot set the clipboard ({code}; {self.wine_state()}): {err}")


class BackgroundReader:
    """The screen reader running beside a test: started with its ready file (the command's last
    argument, a path Wine sees on drive Z:), its output in a file, read when it has ended."""

    def __init__(self, stage, args):
        fd, self.out_path = tempfile.mkstemp(prefix="reader-", suffix=".txt", dir=stage.root)
        os.close(fd)
        self.ready_path = self.out_path + ".ready"
        with open(self.out_path, "wb") as out:
            self.proc = stage.spawn(["wine", stage.reader_exe, *args, "Z:" + self.ready_path],
                                    stdout=out, stderr=subprocess.DEVNULL)
        wait_until("the screen reader to be ready", lambda: os.path.exists(self.ready_path) or
                   self._ended_early(), 30)

    def _ended_early(self):
        if self.proc.poll() is not None:
            raise Failure(f"the screen reader ended early ({self.proc.returncode}): "
                          f"{self.lines()}")
        return False

    def lines(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("utf-8", errors="replace").splitlines()

    def finish(self, timeout=30):
        """Waits for the reader to end: its exit status and the lines it printed."""
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise Failure(f"the screen reader did not end within {timeout} s: {self.lines()}")
        return code, self.lines()


class App:
    """One run of Kalvora.exe from its own folder (so its settings file is its own)."""

    def __init__(self, stage, folder=None, ini=None):
        self.stage = stage
        if folder is None:
            folder = tempfile.mkdtemp(prefix="app-", dir=stage.root)
            shutil.copy(stage.exe, os.path.join(folder, "Kalvora.exe"))
        self.folder = folder
        self.ini_path = os.path.join(folder, "Kalvora.ini")
        if ini is not None:
            with open(self.ini_path, "wb") as f:
                f.write(ini.encode("utf-8"))
        self.proc = None
        self.wid = None

    def start(self):
        if self.stage.kalvora_windows():
            raise Failure("a Kalvora window is still open from an earlier test")
        # What Wine itself says goes to a file beside the exe, for the report of an early exit.
        self.wine_log = os.path.join(self.folder, "wine-stderr.txt")
        with open(self.wine_log, "wb") as log:
            self.proc = self.stage.spawn(["wine", "Kalvora.exe"], cwd=self.folder,
                                         stdout=subprocess.DEVNULL, stderr=log)
        self.wid = wait_until("the Kalvora window", self._window, 30)
        # The first paint follows the window's mapping; give it a moment to land.
        wait_until("the first paint", self._painted, 10)
        return self

    def _window(self):
        if self.proc.poll() is not None:
            with open(self.wine_log, "rb") as f:
                said = f.read().decode(errors="replace").strip()[-800:]
            raise Failure(f"Kalvora.exe exited with {self.proc.returncode} before its window "
                          f"({self.stage.wine_state()}); Wine said: {said or '(nothing)'}")
        ws = self.stage.kalvora_windows()
        return ws[0] if ws else None

    def _painted(self):
        x, y, w, h = self.stage.geometry(self.wid)
        shot = self.stage.screenshot()
        return shot.pixel(x + w // 2, y + h // 2) != (0, 0, 0)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)
        wait_until("the window to go", lambda: not self.stage.kalvora_windows(), 10)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # --- what the tests read and do ---------------------------------------------------------

    def geometry(self):
        return self.stage.geometry(self.wid)

    def settings(self):
        try:
            with open(self.ini_path, "rb") as f:
                return f.read().decode("utf-8", errors="replace")
        except FileNotFoundError:
            return None

    def setting_lines(self):
        text = self.settings() or ""
        return dict(line.split("=", 1) for line in text.split("\r\n") if "=" in line)

    def wait_setting_present(self, key, timeout=10):
        """Waits until the settings file holds the key; its value."""
        return wait_until(f"{key} in the settings file",
                          lambda: self.setting_lines().get(key), timeout)

    def wait_setting(self, key, value, timeout=10):
        return wait_until(f"{key}={value} in the settings file",
                          lambda: self.setting_lines().get(key) == value, timeout)

    def copy(self, marker="<nothing copied>"):
        """Ctrl+C in the window; the clipboard text it produced (None when nothing came)."""
        self.stage.set_clipboard(marker)
        self.stage.keys("ctrl+c")
        try:
            return wait_until("the copied text", lambda: (lambda t: t if t != marker else None)(
                self.stage.clipboard()), 15)
        except Failure:
            return None

    def wait_focus(self, timeout=10):
        """Waits until the X input focus is back on the window, as after a message box it
        opened has closed: Wine gives it back a moment after the box's window is gone, and keys
        typed in between reach no window."""
        try:
            wait_until("the focus on the Kalvora window", lambda: self.stage.x(
                "xdotool", "getwindowfocus", check=False).strip() == str(self.wid), timeout)
        except Failure as e:
            raise Failure(f"{e}; {self.focus_report()}") from None

    def focus_report(self):
        """Where the X input focus is instead, and which windows are up, for a failure's
        report."""
        focus = self.stage.x("xdotool", "getwindowfocus", check=False).strip()
        name = self.stage.x("xdotool", "getwindowname", focus, check=False).strip() if focus \
            else ""
        shown = self.stage.x("xdotool", "search", "--onlyvisible", "--name", ".", check=False)
        names = [f"{w} {self.stage.x('xdotool', 'getwindowname', w, check=False).strip()!r}"
                 for w in shown.split()]
        return (f"the focus is on {focus or '(none)'} {name!r}, the window is {self.wid}, "
                f"shown: {', '.join(names) or '(none)'}")

    def click(self, cx, cy):
        """A left click at client coordinates (device pixels)."""
        fx, fy = self.stage.frames[self.stage.dpi][:2]
        self.stage.x("xdotool", "mousemove", "--window", str(self.wid), str(fx + cx),
                     str(fy + cy), "click", "1")

    def alive(self):
        return self.proc.poll() is None

    def peak_memory_kb(self):
        """The most memory the program has held so far (VmHWM of its process: under Wine the
        process started is the program itself), in kB."""
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise Failure("no VmHWM for the Kalvora process")


def client_rect(shot, window):
    """The client area inside a window whose client edge is one flat colour at least a few
    pixels deep (the plain themes' margin around the top panel): (left, top, width, height)
    with left and top relative to the window's outer corner. A window that runs past the
    screen's bottom edge is taken to have a bottom border as wide as its side border (Wine's
    own frames are even on three sides)."""
    x, y, w, h = window
    run = 5

    def flat_run(points, colour=None):
        for i in range(len(points) - run):
            c = shot.pixel(*points[i])
            if colour is not None and c != colour:
                continue
            if all(shot.pixel(*points[i + k]) == c for k in range(1, run)):
                return i, c
        raise Failure("no flat client edge found")

    mid = y + h // 2
    left, body = flat_run([(x + i, mid) for i in range(w)])
    right, _ = flat_run([(x + w - 1 - i, mid) for i in range(w)], body)
    col = x + left + 2
    top, _ = flat_run([(col, y + i) for i in range(h)], body)
    if y + h > shot.height:
        bottom = right
    else:
        bottom, _ = flat_run([(col, y + h - 1 - i) for i in range(h)], body)
    return left, top, w - right - left, h - bottom - top


def scaled(dpi, v):
    return int(v * dpi / 96 + 0.5)


# Faces of the keys the tests click, as the key table has them (96-dpi units: x, y, w, h).
KEYS = {
    "7": (97, 336, 69, 56), "8": (176, 336, 69, 56), "9": (255, 336, 69, 56),
    "4": (97, 404, 69, 56), "5": (176, 404, 69, 56), "6": (255, 404, 69, 56),
    "1": (97, 472, 69, 56), "2": (176, 472, 69, 56), "3": (255, 472, 69, 56),
    "0": (97, 540, 69, 56), "+": (334, 472, 69, 124), "-": (413, 472, 69, 56),
    "*": (334, 404, 69, 56), "=": (413, 540, 69, 56), "ac": (18, 540, 69, 56),
    "cur0": (18, 234, 72, 46), "refresh": (189, 22, 52, 26), "theme": (370, 22, 50, 26),
}


def key_centre(dpi, key):
    x, y, w, h = KEYS[key]
    left, top, right, bottom = (scaled(dpi, x), scaled(dpi, y), scaled(dpi, x + w),
                                scaled(dpi, y + h))
    return (left + right) // 2, (top + bottom) // 2


def parse_kv(text):
    return dict(line.split("=", 1) for line in re.split(r"\r?\n", text) if "=" in line)


class FeedServer:
    """The project's local feed server (tests/feedserver/feed_server.py) on 127.0.0.1, serving
    the two feed documents; counts requests and changes behaviour per path on request."""

    TRUNCGIL = "/v4/today.json"
    TCMB = "/kurlar/today.xml"

    def __init__(self, stage, script, fixtures, modes=(), truncgil=None, tcmb=None,
                 stall_seconds=30):
        """truncgil and tcmb: the files served for the two feeds (by default the fixtures); the
        server reads a file at every request, so a test may replace it in between.
        stall_seconds: how long the "stall" mode holds a connection at most."""
        truncgil = truncgil or os.path.join(fixtures, "truncgil_v4_sample.json")
        tcmb = tcmb or os.path.join(fixtures, "tcmb_today_sample.xml")
        args = ["python3", script, "--port", "0", "--stall-seconds", str(stall_seconds),
                "--serve", f"{self.TRUNCGIL}={truncgil}", "--serve", f"{self.TCMB}={tcmb}"]
        for path, mode in modes:
            args += ["--mode", f"{path}={mode}"]
        self.proc = stage.spawn(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        line = self.proc.stdout.readline().decode().strip()
        if not line.isdigit():
            raise Failure("the feed server did not start")
        self.port = int(line)
        self.base = f"http://127.0.0.1:{self.port}"

    def ini(self):
        """The settings lines that point both feeds at this server."""
        return f"truncgil={self.base}\r\ntcmb={self.base}\r\n"

    def _get(self, path_and_query):
        import json
        import urllib.request
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        with opener.open(self.base + path_and_query, timeout=5) as r:
            return json.loads(r.read().decode() or "{}")

    def count(self, path):
        import urllib.parse
        return self._get("/_ctl/count?path=" + urllib.parse.quote(path))["count"]

    def set_mode(self, path, mode):
        import urllib.parse
        self._get("/_ctl/mode?path=" + urllib.parse.quote(path) + "&mode=" +
                  urllib.parse.quote(mode))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=10)
