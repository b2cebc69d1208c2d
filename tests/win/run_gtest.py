#!/usr/bin/env python3
"""Runs a GoogleTest program (under Wine) and passes only when the program ran to its summary
and every test in it passed, whatever its exit status says.

Usage: run_gtest.py -- COMMAND [ARGS...]

Under Wine a test program that crashes can end with exit status 0 (the debugger that Wine starts
for an unhandled exception detaches and lets the process end normally), and the tests after the
crash never run. So the verdict is read from what the program printed: it fails when

  - Wine reported an unhandled exception ("wine: Unhandled ..."), anywhere in the output;
  - the summary "[==========] N tests from M test suites ran." never came;
  - no test ran (N is 0: a filter that matches nothing);
  - a test failed ("[  FAILED  ]");
  - the exit status is not 0.

The program's output (standard output and standard error, in the order written) is passed on
as it comes; a failing verdict ends with one line "run_gtest: FAILED: REASON (exit status N)".

Reading stops when the program has ended and its output is read, not at the end of the pipe:
a process the program started (one of Wine's services) may keep the pipe open long after.
Exit status: 0 when the run passed, 1 when it did not, 2 on bad usage.
"""

import os
import re
import selectors
import subprocess
import sys

SUMMARY = re.compile(rb"^\[==========\] (\d+) tests? from \d+ test suites? ran\.", re.M)
FAILED = re.compile(rb"^\[  FAILED  \] ", re.M)
UNHANDLED = re.compile(rb"^wine: Unhandled ", re.M)


def run(command):
    """The command's exit status and everything it wrote, passed on to our standard output."""
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    fd = proc.stdout.fileno()
    os.set_blocking(fd, False)
    out = bytearray()
    # Woken by output or by the program's end (a pidfd becomes readable when the process ends).
    ended = os.pidfd_open(proc.pid)
    sel = selectors.DefaultSelector()
    sel.register(fd, selectors.EVENT_READ)
    sel.register(ended, selectors.EVENT_READ)

    def drain():
        """Reads what the pipe holds now; False at its end."""
        while True:
            try:
                chunk = os.read(fd, 65536)
            except BlockingIOError:
                return True
            if not chunk:
                return False
            out.extend(chunk)
            sys.stdout.buffer.write(chunk)
            sys.stdout.buffer.flush()

    # Once the program has ended, all it wrote is in the pipe: one more drain reads it.
    while proc.poll() is None:
        sel.select()
        if not drain():
            break
    proc.wait()
    drain()
    sel.close()
    os.close(ended)
    proc.stdout.close()
    return proc.returncode, bytes(out)


def verdict(status, out):
    """None when the run passed, else why not."""
    if UNHANDLED.search(out):
        return "Wine reported an unhandled exception"
    summaries = SUMMARY.findall(out)
    if not summaries:
        return "the program ended before its gtest summary"
    if int(summaries[-1]) == 0:
        return "no test ran"
    if FAILED.search(out):
        return "a test failed"
    if status != 0:
        return "the program ran to its summary but did not exit with 0"
    return None


def main():
    args = sys.argv[1:]
    if len(args) < 2 or args[0] != "--":
        print(__doc__, file=sys.stderr)
        return 2
    status, out = run(args[1:])
    reason = verdict(status, out)
    if reason is None:
        return 0
    if not out.endswith(b"\n"):
        print()
    print(f"run_gtest: FAILED: {reason} (exit status {status})", flush=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
