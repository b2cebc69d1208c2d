#!/usr/bin/env python3
"""Tests of the release packing (package.py) with the real help text of kalvora-cli.

    package_test.py --cli PATH/kalvora-cli --version-header PATH/generated/version.h
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import package  # noqa: E402

CLI = None
VERSION_HEADER = None
TEMPLATE = os.path.join(HERE, "OKUBENI.txt.in")
EPOCH = 1797643789  # 2026-12-19 01:29:49 UTC


def help_text():
    return subprocess.run([CLI, "help"], check=True, capture_output=True, text=True,
                          encoding="utf-8").stdout


def template():
    with open(TEMPLATE, encoding="utf-8") as f:
        return f.read()


def version():
    with open(VERSION_HEADER, encoding="utf-8") as f:
        return package.read_version(f.read())


class ReadMe(unittest.TestCase):
    def setUp(self):
        self.help = help_text()
        self.data = package.okubeni(template(), version(), self.help)

    def test_notepad_reads_it_as_utf8_with_crlf(self):
        self.assertTrue(self.data.startswith(b"\xef\xbb\xbf"))
        body = self.data[3:]
        self.assertTrue(body.endswith(b"\r\n"))
        self.assertEqual(body.count(b"\n"), body.count(b"\r\n"), "a line ends without CR")
        self.assertEqual(body.count(b"\r"), body.count(b"\r\n"), "a CR without LF")
        body.decode("utf-8")  # whole, valid UTF-8

    def test_lists_every_shortcut_of_the_help_box_in_its_order(self):
        lines = self.data[3:].decode("utf-8").split("\r\n")
        help_lines = self.help.split("\n")
        start = help_lines.index("KLAVYE KISAYOLLARI") + 2
        end = help_lines.index("", start)
        block = help_lines[start:end]
        self.assertGreater(len(block), 5)
        self.assertIn(block[0], lines)
        at = lines.index(block[0])
        self.assertEqual(lines[at:at + len(block)], block)
        # The keys that reach the buttons follow, with their heading.
        keys = help_lines.index("DÜĞMELER KLAVYEYLE")
        more = help_lines[keys:help_lines.index("", keys) if "" in help_lines[keys:] else None]
        self.assertGreater(len(more), 2)
        self.assertEqual(lines[at + len(block):at + len(block) + 1 + len(more)], [""] + more)

    def test_names_the_project_version(self):
        text = self.data.decode("utf-8-sig")
        self.assertIn(f"KALVORA {version()}\r\n", text)
        self.assertIn(f"Kalvora-{version()}-win64.zip", text)
        self.assertNotIn("@", text.replace("@VERSION@", ""))

    def test_every_underline_is_as_long_as_its_heading(self):
        lines = self.data[3:].decode("utf-8").split("\r\n")
        self.assertEqual(lines[:2], [f"KALVORA {version()}", "=" * len(f"KALVORA {version()}")])
        underlined = 0
        for above, line in zip(lines, lines[1:]):
            if len(line) >= 3 and set(line) in ({"="}, {"-"}):
                self.assertEqual(len(line), len(above), above)
                underlined += 1
        self.assertGreater(underlined, 3)

    def test_names_every_line_the_settings_file_holds(self):
        # Every line the program writes, each away from its default so that it is written.
        with tempfile.TemporaryDirectory() as d:
            full, saved = os.path.join(d, "in.ini"), os.path.join(d, "out.ini")
            with open(full, "w", encoding="utf-8") as f:
                f.write("tema=Zebra\r\nyazi=1\r\nbuton=KESKİN\r\nderinlik=3D\r\nmevsim=0\r\n"
                        "ses=0\r\nrulo=1\r\nrulokayit=0\r\nustte=1\r\nbellegisakla=1\r\n"
                        "bellek=5/1\r\ngt=19/1\r\nusd=34.1234\r\neur=37.5\r\n"
                        "altin=3456.78\r\ntarih=2026-12-18 16:05:02\r\nkaynak=TCMB\r\n"
                        "truncgil=http://127.0.0.1:8080\r\ntcmb=http://127.0.0.1:8081\r\n")
            subprocess.run([CLI, "resave", full, saved], check=True)
            with open(saved, encoding="utf-8-sig") as f:
                keys = [line.split("=", 1)[0] for line in f.read().splitlines() if "=" in line]
        self.assertIn("rulokayit", keys)
        self.assertIn("bellek", keys)
        # The read-me's list of them, up to the next empty line: each item names its lines in
        # parentheses.
        text = self.data[3:].decode("utf-8")
        start = text.index("Dosyanın her satırı bir ayardır")
        listed = text[start:text.index("\r\n\r\n", start)]
        named = set()
        for item in listed.split("\r\n- ")[1:]:
            for names in re.findall(r"\(([^)]*)\)", item.replace("\r\n", " ")):
                named.update(n.strip() for n in names.split(","))
        for key in keys:
            self.assertIn(key, named)

    def test_refuses_a_help_text_without_shortcuts(self):
        for bad in ["Kalvora v1.1\n\nDÖVİZ DÜĞMELERİ\n", "KLAVYE KISAYOLLARI\n\n\n"]:
            with self.assertRaises(package.PackageError):
                package.okubeni(template(), version(), bad)

    def test_refuses_a_template_that_lost_a_field(self):
        with self.assertRaises(package.PackageError):
            package.okubeni(template().replace("@SHORTCUTS@", ""), version(), self.help)
        with self.assertRaises(package.PackageError):
            package.okubeni(template() + "@DATE@\n", version(), self.help)


class Zip(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        d = self.dir.name
        self.exe = os.path.join(d, "Kalvora.exe")
        with open(self.exe, "wb") as f:
            f.write(b"MZ" + bytes(range(256)) * 64)
        self.help = os.path.join(d, "help.txt")
        with open(self.help, "w", encoding="utf-8") as f:
            f.write(help_text())

    def tearDown(self):
        self.dir.cleanup()

    def pack(self, out, tz, umask, mtime):
        for path in (self.exe, self.help):
            os.utime(path, (mtime, mtime))
        env = dict(os.environ, TZ=tz)
        r = subprocess.run(
            ["sh", "-c", f'umask {umask} && exec "$@"', "sh", sys.executable,
             os.path.join(HERE, "package.py"), "--exe", self.exe, "--version-header",
             VERSION_HEADER, "--help-text", self.help, "--template", TEMPLATE, "--epoch",
             str(EPOCH), "--out", os.path.join(self.dir.name, out)],
            env=env, capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        path = r.stdout.strip()
        self.assertEqual(os.path.basename(path), f"Kalvora-{version()}-win64.zip")
        with open(path, "rb") as f:
            return path, f.read()

    def test_same_bytes_in_any_time_zone_umask_or_file_time(self):
        _, a = self.pack("a", "UTC", "022", 1000000000)
        _, b = self.pack("b", "Asia/Tokyo", "077", 1700000000)
        self.assertEqual(hashlib.sha256(a).hexdigest(), hashlib.sha256(b).hexdigest())

    def test_entries_in_order_with_the_commit_time_and_fixed_modes(self):
        path, _ = self.pack("a", "America/New_York", "022", 1000000000)
        with zipfile.ZipFile(path) as z:
            self.assertIsNone(z.testzip())
            infos = z.infolist()
            self.assertEqual([i.filename for i in infos],
                             ["Kalvora.exe", "OKUBENI.txt", "SHA256SUMS"])
            for i in infos:
                self.assertEqual(i.date_time, (2026, 12, 19, 1, 29, 48), i.filename)
                self.assertEqual(i.extra, b"", i.filename)
                self.assertEqual(i.compress_type, zipfile.ZIP_DEFLATED, i.filename)
            self.assertEqual([i.external_attr >> 16 for i in infos],
                             [0o100755, 0o100644, 0o100644])
            with open(self.exe, "rb") as f:
                self.assertEqual(z.read("Kalvora.exe"), f.read())

    def test_checksums_match_what_sha256sum_reads(self):
        path, _ = self.pack("a", "UTC", "022", 1000000000)
        unpacked = os.path.join(self.dir.name, "unpacked")
        with zipfile.ZipFile(path) as z:
            z.extractall(unpacked)
        r = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=unpacked,
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertEqual(r.stdout, "Kalvora.exe: OK\nOKUBENI.txt: OK\n")
        # CR LF line ends, so that Notepad shows two lines.
        with open(os.path.join(unpacked, "SHA256SUMS"), "rb") as f:
            sums = f.read()
        self.assertEqual(sums.count(b"\r\n"), 2)
        self.assertEqual(sums.count(b"\n"), 2)


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--cli", required=True)
    p.add_argument("--version-header", required=True)
    args, rest = p.parse_known_args()
    CLI = args.cli
    VERSION_HEADER = args.version_header
    unittest.main(argv=[sys.argv[0]] + rest)
