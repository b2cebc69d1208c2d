#!/usr/bin/env python3
"""End-to-end tests of Kalvora.exe under Wine and Xvfb: the real program, started from a fresh
folder, driven with xdotool and watched through its window, its clipboard text and its
settings file.

Usage: run_e2e.py --exe PATH/Kalvora.exe [--feed-server PATH/feed_server.py]
                  [--fixtures DIR] [-k SUBSTRING]... [--keep]

  -k SUBSTRING  run only the tests whose name contains it (repeatable)
  --keep        leave the temporary folder (prefix, app folders) for a look afterwards

One Wine prefix and one display serve the whole run; each test starts the program from its own
folder. Exit status 0 when every test passed. Needs wine, Xvfb, xdotool, xclip and ImageMagick's
import (scripts/deps installs them).
"""

import argparse
import os
import signal
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import App, Failure, Stage, client_rect, scaled  # noqa: E402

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

def measure_client(stage, app):
    """The client rectangle from a screenshot; remembers the frame offsets for clicks."""
    window = app.geometry()
    left, top, w, h = client_rect(stage.screenshot(), window)
    stage.frame = (left, top)
    stage.frame_extra = (window[2] - w, window[3] - h)
    return window, (w, h)


def size_and_place(stage):
    app = App(stage, ini=DEAD_FEEDS)
    with app:
        window, client = measure_client(stage, app)
        equal(client, (scaled(stage.dpi, 500), scaled(stage.dpi, 614)), "client size")
        x, y, w, h = window
        sw, sh = stage.screen
        equal((x, y), ((sw - w) // 2, max(0, (sh - h) // 2)), "window corner (centred)")


@case(dpi=96)
def client_area_500_by_614_centred_at_96_dpi(stage):
    size_and_place(stage)


@case(dpi=120)
def client_area_625_by_768_centred_at_120_dpi(stage):
    size_and_place(stage)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--exe", required=True)
    ap.add_argument("--feed-server")
    ap.add_argument("--fixtures")
    ap.add_argument("-k", action="append", default=[])
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()

    def stop(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, stop)

    stage = Stage(os.path.abspath(args.exe), keep=args.keep)
    stage.feed_server = args.feed_server
    stage.fixtures = args.fixtures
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
