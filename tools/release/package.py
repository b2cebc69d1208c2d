#!/usr/bin/env python3
"""Packs the release zip of Kalvora: Kalvora.exe, OKUBENI.txt and SHA256SUMS.

    package.py --exe Kalvora.exe --version-header generated/version.h --help-text help.txt
               --template OKUBENI.txt.in --epoch SECONDS --out DIR

The zip is the same bytes for the same inputs, whenever and wherever it is made: its entries are
in name order, each with the time given by --epoch (the commit's time, in UTC), fixed
permissions, no extra fields and deflate level 9. It is written to
DIR/Kalvora-<version>-win64.zip, whose path is printed.

OKUBENI.txt is the template with @VERSION@ replaced by the version of version.h and @SHORTCUTS@
by the shortcut blocks of the help box's text (what `kalvora-cli help` prints: the lines after
the heading "KLAVYE KISAYOLLARI" up to the next empty line, then, when the help has them, the
heading "DÜĞMELER KLAVYEYLE" with its lines), every heading's underline (a line of "=" or "-"
under it) as long as the heading, written as UTF-8 with a byte-order mark and CR LF line ends,
as Notepad shows it on every Windows. SHA256SUMS has CR LF line ends too, for Notepad;
`sha256sum -c` reads them.
"""

import argparse
import hashlib
import io
import os
import re
import sys
import time
import zipfile

SHORTCUTS_HEADING = "KLAVYE KISAYOLLARI"
# Further blocks of keys, copied with their heading when the help text has them.
MORE_SHORTCUT_HEADINGS = ["DÜĞMELER KLAVYEYLE"]
# rw-r--r-- for the texts, rwxr-xr-x for the program, as regular files made on Unix.
TEXT_MODE = 0o100644
PROGRAM_MODE = 0o100755
UNIX = 3


class PackageError(Exception):
    pass


def read_version(header_text):
    m = re.search(r'^#define KALVORA_VERSION "([0-9]+\.[0-9]+\.[0-9]+)"$', header_text, re.M)
    if not m:
        raise PackageError("no KALVORA_VERSION line in the version header")
    return m.group(1)


def block_under(lines, heading):
    """The lines after the heading up to the next empty line (empty lines right after it
    skipped)."""
    i = lines.index(heading) + 1
    while i < len(lines) and lines[i] == "":
        i += 1
    block = []
    while i < len(lines) and lines[i] != "":
        block.append(lines[i])
        i += 1
    return block


def shortcut_lines(help_text):
    """The lines of the help text's shortcut block, without its heading, then each further block
    of keys after an empty line, with its heading."""
    lines = help_text.replace("\r\n", "\n").split("\n")
    if SHORTCUTS_HEADING not in lines:
        raise PackageError(f'the help text has no line "{SHORTCUTS_HEADING}"')
    block = block_under(lines, SHORTCUTS_HEADING)
    if not block:
        raise PackageError(f'no lines under "{SHORTCUTS_HEADING}" in the help text')
    for heading in MORE_SHORTCUT_HEADINGS:
        if heading in lines:
            block += ["", heading] + block_under(lines, heading)
    return block


UNDERLINE = re.compile(r"^(={3,}|-{3,})$")


def fitted_underlines(lines):
    """The lines with every underline (all "=" or all "-", under a heading) as long as its
    heading, whatever the fields filled into the heading made of its length."""
    out = list(lines)
    for i in range(1, len(out)):
        if UNDERLINE.match(out[i]) and out[i - 1].strip():
            out[i] = out[i][0] * len(out[i - 1])
    return out


def okubeni(template, version, help_text):
    """The read-me's bytes: UTF-8 with a byte-order mark, CR LF after every line."""
    text = template.replace("\r\n", "\n")
    for name in ("@VERSION@", "@SHORTCUTS@"):
        if name not in text:
            raise PackageError(f"the read-me template has no {name}")
    text = text.replace("@VERSION@", version)
    text = text.replace("@SHORTCUTS@", "\n".join(shortcut_lines(help_text)))
    left = re.findall(r"@[A-Z_]+@", text)
    if left:
        raise PackageError(f"the read-me template names unknown fields: {' '.join(left)}")
    text = "\n".join(fitted_underlines(text.rstrip("\n").split("\n"))) + "\n"
    return b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def checksums(files):
    """SHA256SUMS in the form sha256sum writes and `sha256sum -c` reads, with CR LF line ends
    (Notepad shows it, and GNU sha256sum reads it, either way)."""
    return "".join(f"{sha256(data)}  {name}\r\n" for name, data in sorted(files.items())).encode()


def zip_time(epoch):
    # A zip entry holds a local date from 1980 on, in two-second steps; UTC keeps it the same in
    # every time zone.
    t = time.gmtime(max(epoch, 315532800))
    return (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec - t.tm_sec % 2)


def zip_bytes(entries, epoch):
    """entries: name -> (data, mode). The zip's bytes, entries in name order."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name in sorted(entries):
            data, mode = entries[name]
            info = zipfile.ZipInfo(name, date_time=zip_time(epoch))
            info.create_system = UNIX
            info.external_attr = mode << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data, compresslevel=9)
    return out.getvalue()


def package(exe, version, help_text, template, epoch):
    """The zip's file name and bytes."""
    readme = okubeni(template, version, help_text)
    sums = checksums({"Kalvora.exe": exe, "OKUBENI.txt": readme})
    entries = {
        "Kalvora.exe": (exe, PROGRAM_MODE),
        "OKUBENI.txt": (readme, TEXT_MODE),
        "SHA256SUMS": (sums, TEXT_MODE),
    }
    return f"Kalvora-{version}-win64.zip", zip_bytes(entries, epoch)


def read(path, mode="rb"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        return f.read()


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--exe", required=True)
    p.add_argument("--version-header", required=True)
    p.add_argument("--help-text", required=True)
    p.add_argument("--template", required=True)
    p.add_argument("--epoch", required=True, type=int)
    p.add_argument("--out", required=True)
    a = p.parse_args(argv)
    try:
        version = read_version(read(a.version_header, "r"))
        name, data = package(read(a.exe), version, read(a.help_text, "r"), read(a.template, "r"),
                             a.epoch)
    except (OSError, UnicodeDecodeError, PackageError) as e:
        print(f"package.py: {e}", file=sys.stderr)
        return 1
    os.makedirs(a.out, exist_ok=True)
    path = os.path.join(a.out, name)
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
