#!/usr/bin/env python3
"""Runs a Windows test program under Wine with an X display of its own, for tests that need
real top-level windows (Wine without a display cannot make them).

Usage: with_display.py --prefix DIR -- WINE-RUN PROGRAM [ARGS...]

An Xvfb of 1280 x 1024 on a free display number and a Wine prefix of the test's own (DIR, made
on first use by scripts/wine-run), so that Wine's desktop process of the shared prefix, started
without a display, is never asked for one. The prefix's server and the display are stopped
afterwards, whatever the program did. Exit status: the program's; 1 when Xvfb did not start.
"""

import os
import signal
import subprocess
import sys
import time


def start_xvfb():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    deadline = time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    if not number.endswith(b"\n"):
        xvfb.kill()
        return None, None
    return xvfb, ":" + number.decode().strip()


def main():
    args = sys.argv[1:]
    if len(args) < 4 or args[0] != "--prefix" or args[2] != "--":
        print(__doc__, file=sys.stderr)
        return 2
    prefix, command = args[1], args[3:]
    xvfb, display = start_xvfb()
    if not xvfb:
        print("with_display: Xvfb did not start", file=sys.stderr)
        return 1
    env = dict(os.environ, DISPLAY=display, KALVORA_WINEPREFIX=prefix, WINEPREFIX=prefix)
    try:
        return subprocess.run(command, env=env, check=False).returncode
    finally:
        # The server outlives its last program by a few seconds; it goes now, with the display.
        subprocess.run(["wineserver", "-k"], env=env, check=False, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        xvfb.send_signal(signal.SIGTERM)
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()


if __name__ == "__main__":
    sys.exit(main())
