#!/usr/bin/env python3
"""A small local HTTP(S) server for Kalvora's tests: serves rate feed bodies, counts requests,
and misbehaves on request (error status, stalls, late answers, slow or huge bodies, resets,
redirects, redirect loops and chains).
Python 3 standard library only.

Usage:
  feed_server.py [--bind ADDR] [--port N] [--port-file FILE] [--tls CERT KEY]
                 [--root DIR] [--serve PATH=FILE]... [--mode PATH=MODE]...
                 [--stall-seconds S] [--verbose]

  --bind ADDR        address to listen on (default 127.0.0.1)
  --port N           port (default 0: any free port)
  --port-file FILE   once listening, write the port there (replaced in one step)
  --tls CERT KEY     serve HTTPS with this PEM certificate (chain) and key
  --root DIR         GET /NAME serves the file DIR/NAME (names directly inside DIR only)
  --serve PATH=FILE  GET PATH (for example /v4/today.json) serves FILE; repeatable
  --mode PATH=MODE   the behaviour of PATH (see MODES); repeatable
  --stall-seconds S  how long "stall" holds a connection at most (default 60)
The port is also printed on standard output, alone on the first line, once the server listens.

MODES (a request's query "?mode=MODE" overrides the mode of its path):
  file           200 with the file's bytes (the default; 404 when the path has no file)
  status:CODE    that status and a short text body
  stall          read the request, then send nothing until the client leaves
  drip:MS        200 with the file (or 64 KiB of filler), one byte every MS milliseconds
  big:BYTES      200 with BYTES bytes of filler: byte i is i % 251
  reset          read the request, then reset the connection (TCP RST) before any answer
  reset-body     send the headers and half of the file (or filler), then reset
  redirect:URL   302 to URL (percent-encode it inside a query)
  redirect:CODE:URL  that status (301, 303, 307, 308, or any other) to URL
  loop           302 to the request's own path and query, however often it comes back
  chain:N[:MODE] 302 to the same path with "?mode=chain:N-1[:MODE]"; "chain:0[:MODE]" answers as
                 MODE (default file): N redirects in a row, then MODE
  delay:MS:MODE  wait MS milliseconds after reading the request, then answer as MODE; a chain
                 keeps the delay in the addresses it redirects to, so every hop waits
Every redirect answer also sets a cookie ("Set-Cookie: hop=1; Path=/"), so a client that keeps
cookies shows one in the request that follows. Modes nest: "delay:3000:loop" is a redirect loop
whose every answer is 3 s late; "delay:3000:chain:2:stall" is two late redirects, then a late
stall.

CONTROL (GET; these requests are not counted):
  /_ctl/count[?path=P]      {"count": N}: requests for P since the start or the last clear,
                            or all requests without path
  /_ctl/last[?path=P]       {"method", "path", "headers": [[name, value], ...]} of the last
                            request (for P), or {} when there was none
  /_ctl/mode?path=P&mode=M  set the mode of P at run time (without mode: back to "file")
  /_ctl/clear               zero every count and forget the last requests

As a module: FeedServer(options).start() runs it on a thread (see with_feed_server.py).
"""

import argparse
import json
import os
import select
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FILLER_PERIOD = 251


def filler(start, length):
    return bytes((start + i) % FILLER_PERIOD for i in range(length))


class State:
    """What the server knows between requests; shared by the handler threads."""

    def __init__(self, root, served, modes, stall_seconds):
        self.root = root
        self.served = dict(served)
        self.modes = dict(modes)
        self.stall_seconds = stall_seconds
        self.lock = threading.Lock()
        self.counts = {}
        self.total = 0
        self.last = {}
        self.last_any = {}

    def record(self, path, entry):
        with self.lock:
            self.counts[path] = self.counts.get(path, 0) + 1
            self.total += 1
            self.last[path] = entry
            self.last_any = entry

    def file_for(self, path):
        if path in self.served:
            return self.served[path]
        if self.root:
            name = urllib.parse.unquote(path.lstrip("/"))
            # Only names directly inside the root: no folders, no way out of it.
            if name and "/" not in name and "\\" not in name and name not in (".", ".."):
                candidate = os.path.join(self.root, name)
                if os.path.isfile(candidate):
                    return candidate
        return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KalvoraFeedServer/1.0"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("feed_server: " + (fmt % args) + "\n")

    def handle(self):
        try:
            super().handle()
        except (ConnectionError, ssl.SSLError, socket.timeout, OSError):
            pass  # the client went away or misbehaved; nothing to report

    def do_GET(self):
        state = self.server.state
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path.startswith("/_ctl/"):
            return self.control(url.path, query)
        entry = {"method": "GET", "path": self.path, "headers": [list(h) for h in self.headers.items()]}
        state.record(url.path, entry)
        with state.lock:
            mode = state.modes.get(url.path, "file")
        if "mode" in query:
            mode = query["mode"][0]
        return self.respond(mode, url.path, "")

    def respond(self, mode, url_path, delays):
        """Answers as mode says; delays is the "delay:MS:" prefix already applied, kept by chains."""
        kind, _, arg = mode.partition(":")
        path = self.server.state.file_for(url_path)
        if kind == "delay":
            ms, _, inner = arg.partition(":")
            time.sleep(int(ms) / 1000.0)
            return self.respond(inner, url_path, delays + "delay:%d:" % int(ms))
        if kind == "file":
            if path is None:
                return self.answer(404, b"not found\n")
            with open(path, "rb") as f:
                return self.answer(200, f.read(), content_type(path))
        if kind == "status":
            code = int(arg)
            return self.answer(code, ("status %d\n" % code).encode())
        if kind == "redirect":
            code, sep, target = arg.partition(":")
            if sep and len(code) == 3 and code.isdigit():
                return self.redirect(int(code), target)
            return self.redirect(302, arg)
        if kind == "loop":
            return self.redirect(302, self.path)
        if kind == "chain":
            count, _, then = arg.partition(":")
            left = int(count)
            if left <= 0:
                return self.respond(then or "file", url_path, delays)
            following = delays + "chain:%d" % (left - 1) + (":" + then if then else "")
            return self.redirect(302, url_path + "?mode=" + urllib.parse.quote(following, safe=":/"))
        if kind == "stall":
            return self.stall()
        if kind == "big":
            return self.big(int(arg))
        body = open(path, "rb").read() if path else filler(0, 65536)
        if kind == "drip":
            return self.drip(body, int(arg) / 1000.0)
        if kind == "reset":
            return self.reset()
        if kind == "reset-body":
            self.head(200, len(body))
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            return self.reset()
        return self.answer(500, ("unknown mode %s\n" % mode).encode())

    def control(self, path, query):
        state = self.server.state
        target = query.get("path", [None])[0]
        with state.lock:
            if path == "/_ctl/count":
                reply = {"count": state.total if target is None else state.counts.get(target, 0)}
            elif path == "/_ctl/last":
                reply = state.last_any if target is None else state.last.get(target, {})
            elif path == "/_ctl/mode" and target is not None:
                mode = query.get("mode", ["file"])[0]
                state.modes[target] = mode
                reply = {"path": target, "mode": mode}
            elif path == "/_ctl/clear":
                state.counts.clear()
                state.total = 0
                state.last.clear()
                state.last_any = {}
                reply = {}
            else:
                return self.answer(404, b"unknown control\n")
        self.answer(200, json.dumps(reply).encode() + b"\n", "application/json")

    def head(self, code, length, content="application/octet-stream", extra=()):
        self.send_response(code)
        self.send_header("Content-Type", content)
        self.send_header("Content-Length", str(length))
        for name, value in extra:
            self.send_header(name, value)
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True

    def answer(self, code, body, content="text/plain; charset=utf-8", extra=()):
        self.head(code, len(body), content, extra)
        self.wfile.write(body)

    def redirect(self, code, target):
        self.answer(code, b"moved\n", extra=[("Location", target), ("Set-Cookie", "hop=1; Path=/")])

    def stall(self):
        # Hold the connection without a byte of answer until the client closes it.
        sock = self.connection
        end = time.monotonic() + self.server.state.stall_seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([sock], [], [], 0.2)
            if ready and not sock.recv(4096):
                break
        self.close_connection = True

    def drip(self, body, pause):
        self.head(200, len(body))
        self.wfile.flush()
        for i in range(len(body)):
            self.wfile.write(body[i : i + 1])
            self.wfile.flush()
            time.sleep(pause)

    def big(self, size):
        self.head(200, size)
        chunk = filler(0, FILLER_PERIOD * 256)  # a whole number of periods
        sent = 0
        while sent < size:
            part = chunk[: min(len(chunk), size - sent)]
            self.wfile.write(part)
            sent += len(part)

    def reset(self):
        # SO_LINGER with a zero time-out turns close() into a reset instead of an orderly end.
        self.wfile.flush()
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()
        self.close_connection = True


def content_type(path):
    if path.endswith(".json"):
        return "application/json; charset=utf-8"
    if path.endswith(".xml"):
        return "application/xml; charset=utf-8"
    if path.endswith(".html"):
        return "text/html; charset=utf-8"
    return "application/octet-stream"


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, state, tls_context, verbose):
        super().__init__(address, Handler)
        self.state = state
        self.tls_context = tls_context
        self.verbose = verbose

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the connection's own thread, so a client that refuses the
        # certificate (or never speaks) cannot hold up the others.
        if self.tls_context is not None:
            request.settimeout(15)
            try:
                request = self.tls_context.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return
            request.settimeout(None)
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        if self.verbose:
            super().handle_error(request, client_address)


def pair(text, what):
    key, sep, value = text.partition("=")
    if not sep or not key.startswith("/"):
        raise argparse.ArgumentTypeError("%s must be PATH=VALUE with PATH starting with /" % what)
    return key, value


class FeedServer:
    """One server on its own thread; options as parsed by parser()."""

    def __init__(self, options):
        context = None
        if options.tls:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(options.tls[0], options.tls[1])
        state = State(
            options.root,
            [pair(s, "--serve") for s in options.serve],
            [pair(m, "--mode") for m in options.mode],
            options.stall_seconds,
        )
        self.server = Server((options.bind, options.port), state, context, options.verbose)
        self.port = self.server.server_address[1]
        self.scheme = "https" if options.tls else "http"
        self.base = "%s://%s:%d" % (self.scheme, options.bind, self.port)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def start(self):
        self.thread.start()
        return self

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def parser():
    p = argparse.ArgumentParser(description="Kalvora's local feed server for tests.")
    p.add_argument("--bind", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--port-file")
    p.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    p.add_argument("--root")
    p.add_argument("--serve", action="append", default=[])
    p.add_argument("--mode", action="append", default=[])
    p.add_argument("--stall-seconds", type=float, default=60)
    p.add_argument("--verbose", action="store_true")
    return p


def main():
    options = parser().parse_args()
    server = FeedServer(options)
    if options.port_file:
        temporary = options.port_file + ".tmp"
        with open(temporary, "w") as f:
            f.write("%d\n" % server.port)
        os.replace(temporary, options.port_file)
    print(server.port, flush=True)
    try:
        server.server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server.server_close()


if __name__ == "__main__":
    main()
