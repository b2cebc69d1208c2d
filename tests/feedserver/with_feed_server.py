#!/usr/bin/env python3
"""Runs a command with local feed servers (feed_server.py) listening on 127.0.0.1, then stops
them. Its exit status is the command's. Python 3 standard library, plus openssl for https.

Usage:
  with_feed_server.py [--kind KIND]... [server options] -- COMMAND [ARGS...]

  --kind KIND  one server of that kind (default: one "http"); repeatable, one of
      http                plain http
      https-self-signed   https with a self-signed certificate (no client may trust it)
      https-test-ca       https with a certificate from a test certificate authority made for
                          this run; its certificate (DER, base64) is in KALVORA_TEST_CA_DER
  --settings FILE  write a settings file there before the command starts, its "truncgil"
               and "tcmb" addresses both the first server's
  Every other option before "--" goes to each server as feed_server.py reads it (--root,
  --serve, --mode, --stall-seconds, --verbose; not --port, --port-file or --tls).

The command sees each server's base address in
KALVORA_FEED_<KIND> with the kind upper-cased and "-" as "_": KALVORA_FEED_HTTP,
KALVORA_FEED_HTTPS_SELF_SIGNED, KALVORA_FEED_HTTPS_TEST_CA. Plain servers are named
"http://127.0.0.1:PORT", https ones "https://localhost:PORT" (WinHTTP on Wine matches a
certificate's DNS names only, not its IP addresses). Every server listens on 127.0.0.1 alone.
Certificates and keys live in a temporary folder removed at the end; every certificate names
localhost and 127.0.0.1. The test authority signs with an RSA key (see new_signing_key); the
servers' own keys are EC.
"""

import base64
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import feed_server  # noqa: E402

KINDS = ("http", "https-self-signed", "https-test-ca")
SERVER_NAMES = "subjectAltName=IP:127.0.0.1,DNS:localhost"


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def new_key(path):
    """A server's TLS key: it signs only handshake data, which the client's TLS library checks."""
    openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-out", path)


def new_signing_key(path):
    """A key that signs certificates. RSA, because Wine 8's crypt32 refuses an ECDSA certificate
    signature whose r or s starts with a zero byte (about one signature in 128; every such one,
    every time, while OpenSSL accepts it): with two such signatures per run, about one run in 64
    failed its trusted https requests with error 12157. RSA signatures with leading zero bytes
    verify."""
    openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", path)


def self_signed(folder):
    key, cert = os.path.join(folder, "self.key"), os.path.join(folder, "self.pem")
    new_key(key)  # refused whatever its signature: no client trusts it
    openssl("req", "-x509", "-key", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
            "-addext", SERVER_NAMES)
    return cert, key


def test_ca(folder):
    """A certificate authority for this run and a server certificate it signed."""
    ca_key, ca_cert = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    new_signing_key(ca_key)
    openssl("req", "-x509", "-key", ca_key, "-out", ca_cert, "-days", "2",
            "-subj", "/CN=Kalvora test CA (temporary)",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    key, csr, cert = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    extensions = os.path.join(folder, "server.ext")
    with open(extensions, "w") as f:
        f.write(SERVER_NAMES + "\nbasicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
    new_key(key)
    openssl("req", "-new", "-key", key, "-out", csr, "-subj", "/CN=127.0.0.1")
    openssl("x509", "-req", "-in", csr, "-CA", ca_cert, "-CAkey", ca_key, "-CAcreateserial",
            "-out", cert, "-days", "2", "-extfile", extensions)
    der = os.path.join(folder, "ca.der")
    openssl("x509", "-in", ca_cert, "-outform", "DER", "-out", der)
    with open(der, "rb") as f:
        ca_der = base64.b64encode(f.read()).decode()
    return cert, key, ca_der


def main(argv):
    if "--" not in argv:
        sys.exit("usage: with_feed_server.py [--kind KIND]... [server options] -- COMMAND...")
    split = argv.index("--")
    ours, command = argv[:split], argv[split + 1 :]
    kinds, rest, settings = [], [], None
    i = 0
    while i < len(ours):
        if ours[i] == "--settings" and i + 1 < len(ours):
            settings = ours[i + 1]
            i += 2
        elif ours[i] == "--kind" and i + 1 < len(ours):
            if ours[i + 1] not in KINDS:
                sys.exit("with_feed_server.py: unknown kind %s" % ours[i + 1])
            kinds.append(ours[i + 1])
            i += 2
        else:
            rest.append(ours[i])
            i += 1
    if not command:
        sys.exit("with_feed_server.py: no command")
    kinds = kinds or ["http"]

    env = dict(os.environ)
    servers = []
    with tempfile.TemporaryDirectory(prefix="kalvora-feeds-") as folder:
        try:
            for kind in kinds:
                options = feed_server.parser().parse_args(rest)
                if kind == "https-self-signed":
                    options.tls = self_signed(folder)
                elif kind == "https-test-ca":
                    cert, key, ca_der = test_ca(folder)
                    options.tls = (cert, key)
                    env["KALVORA_TEST_CA_DER"] = ca_der
                server = feed_server.FeedServer(options).start()
                servers.append(server)
                base = server.base
                if options.tls:
                    base = "https://localhost:%d" % server.port
                env["KALVORA_FEED_" + kind.upper().replace("-", "_")] = base
            if settings:
                with open(settings, "wb") as f:
                    base = env["KALVORA_FEED_" + kinds[0].upper().replace("-", "_")]
                    f.write(("truncgil=%s\r\ntcmb=%s\r\n" % (base, base)).encode())
            return subprocess.call(command, env=env)
        finally:
            for server in servers:
                server.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
