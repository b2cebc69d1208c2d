"""The rate feeds under faults, end to end: Kalvora.exe started with cached rates against feed
servers that misbehave, on the first feed alone (the second answers) and on both. For each case
the window must answer keys while the fetch runs, the rate line and the status line must end as
the rate refresh rules say, and the settings file must stay byte for byte as it was, or hold
exactly the second feed's rates where that feed answered. The start-up fetch is checked, then
one fetch asked for with F5.

The lines are compared pixel for pixel with frames that the program's own painter draws with the
expected texts (e2e_frame.exe, in the same prefix, so with the same fonts). Cases run in
parallel, each worker with a display and a copy of the run's Wine prefix of its own.
"""

import datetime
import os
import queue
import shutil
import sys
import threading
import time
import traceback

from harness import App, Failure, Screenshot, Stage, client_rect, scaled, wait_until

TRUNCGIL_PATH = "/v4/today.json"
TCMB_PATH = "/kurlar/today.xml"

# What the cached rates look like in the file, and the file as the program itself writes it, so
# that "unchanged" means byte for byte.
SETTINGS_HEAD = "tema=\r\nyazi=0\r\nbuton=\r\nderinlik=\r\nmevsim=0\r\nses=1\r\n"
CACHED = ("usd=50.823100\r\neur=56.065500\r\naltin=6536.270000\r\n"
          "tarih=2026-12-18 16:05:02\r\nkaynak=Truncgil Finans\r\n")
TCMB_RATES = "usd=50.882700\r\neur=56.116000\r\ntarih=12/18/2026\r\nkaynak=TCMB\r\n"

# The rate line and status line texts that the rate refresh rules give for these rates (the
# offline note names the year of rates that are not today's).
CACHED_DAY = "2026-12-18"
CACHED_OFFLINE = ("USD 50,8231   EURO 56,0655   GR ALTIN 6.536,27   (çevrimdışı, son: " +
                  ("18.12" if datetime.date.today().isoformat() == CACHED_DAY else "18.12.2026") +
                  " 16:05)")
TCMB_LIVE = "USD 50,8827   EURO 56,1160   · 18.12.2026"
UPDATED = "Kurlar güncellendi."
NOT_UPDATED = "Kurlar alınamadı. Son alınan kurlar kullanılıyor."
# The copy with which the tests read the display writes its own status line; an automatic
# fetch leaves that line alone.
COPIED = "Panoya kopyalandı: 19"

# How many requests a redirect loop gets before the client gives up: the first and five hops.
REDIRECT_LOOP_REQUESTS = 6

# Each fault: how a feed's server behaves. "tls" is None (plain http), "trusted" (a certificate
# from the run's authority, which the prefix trusts) or "untrusted" (self-signed). A slow fault
# holds the fetch until the client's time limit, long enough to type during a fetch that F5
# started (a quick one may end first, and the copy that reads the keys would then replace the
# status line the fetch wrote).
FAULTS = {
    "stall": dict(tls=None, mode="stall", slow=True),
    "503": dict(tls=None, mode="status:503"),
    "html with 200": dict(tls=None, mode="file", doc="html"),
    "cut body": dict(tls=None, mode="reset-body"),
    "5 MiB of filler": dict(tls=None, mode="big:5242880"),
    "reset": dict(tls=None, mode="reset"),
    "drip past 12 s": dict(tls=None, mode="drip:20", slow=True),
    "1e999999999": dict(tls=None, mode="file", doc="huge"),
    "redirect https to http": dict(tls="trusted", mode="redirect-down"),
    "untrusted certificate": dict(tls="untrusted", mode="file"),
    "redirect loop": dict(tls="trusted", mode="redirect-loop"),
}


def line_rects(dpi):
    """The rate line and the status line in client pixels: (left, top, right, bottom)."""
    s = lambda v: scaled(dpi, v)  # noqa: E731
    rate = (s(18), s(212), s(482), s(232))
    status = (s(18) + s(8) + s(10), s(200) - s(8) - s(22), s(482) - s(8) - s(10),
              s(200) - s(8) - s(3))
    return {"rate": rate, "status": status}


class Servers:
    """The feed servers of one case, on threads of this process, each counting the connections
    it accepted and finished (a refused handshake is a connection too)."""

    def __init__(self, feed_server, certs, fixtures, folder):
        self.feed_server = feed_server
        self.certs = certs
        self.fixtures = fixtures
        self.folder = folder
        self.running = []
        self.docs = {}

    def doc(self, kind, path):
        name = "truncgil" if path == TRUNCGIL_PATH else "tcmb"
        key = (kind, name)
        if key not in self.docs:
            good = os.path.join(self.fixtures, "truncgil_v4_sample.json" if name == "truncgil"
                                else "tcmb_today_sample.xml")
            if kind == "good":
                self.docs[key] = good
            elif kind == "html":
                self.docs[key] = os.path.join(self.fixtures, "truncgil_html_error.html")
            elif kind == "huge":
                with open(good, "rb") as f:
                    data = f.read()
                old = (b'"Selling":50.8231' if name == "truncgil" else
                       b"<ForexSelling>50.8827</ForexSelling>")
                new = (b'"Selling":1e999999999' if name == "truncgil" else
                       b"<ForexSelling>1e999999999</ForexSelling>")
                assert data.count(old) == 1
                target = os.path.join(self.folder, f"huge_{os.path.basename(good)}")
                with open(target, "wb") as f:
                    f.write(data.replace(old, new))
                self.docs[key] = target
        return self.docs[key]

    def start(self, path, tls=None, mode="file", doc="good"):
        fs = self.feed_server
        options = fs.parser().parse_args(["--port", "0", "--stall-seconds", "40"])
        options.serve = [f"{path}={self.doc(doc, path)}"]
        if tls:
            options.tls = self.certs[tls][:2]
        server = fs.FeedServer(options)
        base = (f"https://localhost:{server.port}" if tls else f"http://127.0.0.1:{server.port}")
        server.accepted = server.finished = 0
        lock = threading.Lock()
        finish = server.server.finish_request

        def counted(request, address):
            with lock:
                server.accepted += 1
            try:
                finish(request, address)
            finally:
                with lock:
                    server.finished += 1
        server.server.finish_request = counted

        state = server.server.state
        if mode == "redirect-loop":
            mode = f"redirect:{base}{path}"
        elif mode == "redirect-down":
            # The same document on a plain server: the client must not follow the way down.
            plain = self.start(path)
            mode = f"redirect:{plain.base}{path}"
        state.modes[path] = mode
        server.base = base
        server.start()
        self.running.append(server)
        return server

    def stop(self):
        for server in self.running:
            server.stop()


def run_case(worker, name, first_only, fault, pictures):
    fault = dict(fault)
    slow = fault.pop("slow", False)
    stage = worker.stage
    servers = Servers(worker.feed_server, worker.certs, worker.fixtures,
                      os.path.join(worker.folder, name.replace(" ", "_")))
    os.makedirs(servers.folder, exist_ok=True)
    try:
        truncgil = servers.start(TRUNCGIL_PATH, **fault)
        tcmb = servers.start(TCMB_PATH) if first_only else servers.start(TCMB_PATH, **fault)
        ini = (SETTINGS_HEAD + CACHED + f"truncgil={truncgil.base}\r\ntcmb={tcmb.base}\r\n")
        after = ini.replace(CACHED, TCMB_RATES) if first_only else ini
        app = App(stage, ini=ini)
        with app:
            window = app.geometry()
            left, top, _, _ = client_rect(stage.screenshot(), window)
            origin = (window[0] + left, window[1] + top)

            def shows(line, picture):
                l, t, r, b = line_rects(stage.dpi)[line]
                want = pictures[picture]
                shot = stage.screenshot()
                return all(shot.row(origin[0] + l, origin[1] + y, r - l) == want.row(l, y, r - l)
                           for y in range(t, b))

            def keys_answered(when):
                got = worker.result_of(app, "12+7=")
                if got != "19":
                    raise Failure(f"12+7= {when}: got {got!r}, want '19'")

            # The start-up fetch.
            wait_until("the first feed's connection", lambda: truncgil.accepted >= 1, 20)
            keys_answered("during the start-up fetch")
            if first_only:
                wait_until("the second feed's rates in the settings file",
                           lambda: app.settings() == after, 40)
                wait_until("the rate line of the second feed's rates",
                           lambda: shows("rate", (TCMB_LIVE, COPIED)), 10)
            else:
                requests = REDIRECT_LOOP_REQUESTS if fault["mode"] == "redirect-loop" else 1
                wait_until("the end of the second feed's exchange",
                           lambda: tcmb.accepted >= requests and tcmb.finished == tcmb.accepted,
                           40)
                if tcmb.accepted != requests:
                    raise Failure(f"second feed: {tcmb.accepted} requests, want {requests}")
                keys_answered("after the start-up fetch")
                if not shows("rate", (CACHED_OFFLINE, COPIED)):
                    raise Failure("rate line after the start-up fetch: not the cached rates "
                                  "marked offline")
                if app.settings() != ini:
                    raise Failure(f"settings file changed: {app.settings()!r}")
            if not shows("status", (CACHED_OFFLINE, COPIED)):
                stage.save_screenshot(os.path.join(servers.folder, "status.png"))
                raise Failure(f"status line after the start-up fetch: not {COPIED!r} "
                              f"(screen in {servers.folder})")

            # A fetch asked for with F5 meets the same faults.
            before = truncgil.accepted
            stage.keys("F5")
            wait_until("the F5 fetch's connection", lambda: truncgil.accepted > before, 20)
            if slow:
                keys_answered("during the F5 fetch")
            rate, info = (TCMB_LIVE, UPDATED) if first_only else (CACHED_OFFLINE, NOT_UPDATED)
            wait_until(f"the status line {info!r}", lambda: shows("status", (rate, info)), 60)
            if not shows("rate", (rate, info)):
                stage.save_screenshot(os.path.join(servers.folder, "rate.png"))
                raise Failure(f"rate line after the F5 fetch: not {rate!r} "
                              f"(screen in {servers.folder})")
            if app.settings() != after:
                raise Failure(f"settings file after the F5 fetch: {app.settings()!r}")
    finally:
        servers.stop()


class Worker:
    """A display and a copy of the run's prefix, for cases one after the other."""

    def __init__(self, main, template, number, feed_server, certs, fixtures, result_of):
        self.stage = Stage(main.exe, main.input_exe)
        self.stage.frames = {}
        self.folder = os.path.join(main.root, f"faults-{number}")
        os.makedirs(self.folder)
        self.feed_server, self.certs, self.fixtures = feed_server, certs, fixtures
        self.result_of = lambda app, typed: result_of(self.stage, app, typed)
        self.stage.start_display()
        shutil.rmtree(self.stage.prefix, ignore_errors=True)
        shutil.copytree(template, self.stage.prefix, symlinks=True)
        self.stage.start_server()
        self.stage.dpi = main.dpi
        self.stage.wine(main.input_exe, "--trust-ca", "Z:" + certs["ca_der"])
        # The pointer away from every key, so no tooltip or hover shows.
        self.stage.x("xdotool", "mousemove", "0", "0")

    def close(self):
        self.stage.close()


def run(main, feed_server_script, fixtures, result_of, workers=4, only=None):
    """Runs every case; raises Failure naming the failed ones."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(feed_server_script)))
    import feed_server
    import with_feed_server

    folder = os.path.join(main.root, "faults")
    os.makedirs(folder)
    cert, key = with_feed_server.self_signed(folder)
    ca_folder = os.path.join(folder, "ca")
    os.makedirs(ca_folder)
    ca_cert, ca_key, _ = with_feed_server.test_ca(ca_folder)
    certs = {"untrusted": (cert, key), "trusted": (ca_cert, ca_key),
             "ca_der": os.path.join(ca_folder, "ca.der")}

    # The expected pictures, drawn once in the run's prefix.
    pictures = {}
    for rate in (CACHED_OFFLINE, TCMB_LIVE):
        for info in (COPIED, UPDATED, NOT_UPDATED):
            out = os.path.join(folder, f"frame-{len(pictures)}.ppm")
            main.wine(main.frame_exe, "Z:" + out, rate, info)
            with open(out, "rb") as f:
                pictures[(rate, info)] = Screenshot(f.read())

    template = os.path.join(folder, "prefix")
    main.copy_prefix(template)

    cases = [(f"{fault} on {'the first feed' if first else 'both feeds'}", first, spec)
             for fault, spec in FAULTS.items() for first in (True, False)]
    if only:
        cases = [c for c in cases if any(k in c[0] for k in only)]
    todo = queue.Queue()
    for c in cases:
        todo.put(c)
    failed, lock = [], threading.Lock()

    def work(number):
        try:
            worker = Worker(main, template, number, feed_server, certs, fixtures, result_of)
        except Exception as e:  # noqa: BLE001
            with lock:
                failed.append(f"worker {number}: {e}")
            return
        try:
            while True:
                try:
                    name, first, spec = todo.get_nowait()
                except queue.Empty:
                    return
                t0 = time.monotonic()
                try:
                    run_case(worker, name, first, spec, pictures)
                    print(f"  [  OK  ] {name} ({time.monotonic() - t0:.1f} s)", flush=True)
                except Exception as e:  # noqa: BLE001 - every case is reported
                    detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
                    print(f"  [ FAIL ] {name} ({time.monotonic() - t0:.1f} s): {detail}",
                          flush=True)
                    with lock:
                        failed.append(name)
                    for w in worker.stage.kalvora_windows():
                        worker.stage.x("xdotool", "windowkill", str(w), check=False)
        finally:
            worker.close()

    threads = [threading.Thread(target=work, args=(n,)) for n in range(min(workers, len(cases)))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if failed:
        raise Failure(f"{len(failed)} of {len(cases)} fault cases failed: {', '.join(failed)}")
