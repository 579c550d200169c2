#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""The browser edition's server, web/serve.py, from outside.

    serve_test.py SERVE_PY

It answers on 127.0.0.1 alone, with the types browsers need; a port in use
or one below 1024 for a user is one line naming the port and exit code 1.
Ends with "N passed, M failed".
"""
import os
import select
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request

SERVE = sys.argv[1]
results = []


def check(name, ok, detail=""):
    results.append(bool(ok))
    print(("PASS  " if ok else "FAIL  ") + name + ("" if ok else f": {detail}"), flush=True)


def refused(address, port):
    try:
        with socket.create_connection((address, port), timeout=2):
            return False
    except OSError:
        return True


def other_addresses():
    """This machine's addresses that are not 127.0.0.1."""
    found = {"127.0.0.2"}  # the rest of the loopback network
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True).stdout
        found.update(a for a in out.split() if ":" not in a)
    except OSError:
        pass
    return sorted(found)


def refusal(port, user=None):
    """Runs the server on a port it cannot have; returns (status, stderr)."""
    command = [sys.executable, SERVE, site, str(port)]
    if user:
        command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"] + command
    run = subprocess.run(command, capture_output=True, text=True, timeout=20)
    return run.returncode, run.stderr


site = tempfile.mkdtemp(prefix="trafocalc-site-")
os.chmod(site, 0o755)
for name, data in [("index.html", b"<!doctype html><title>t</title>"),
                   ("trafocalc-core.wasm", b"\0asm\1\0\0\0"), ("a.webmanifest", b"{}")]:
    with open(os.path.join(site, name), "wb") as f:
        f.write(data)

server = subprocess.Popen([sys.executable, SERVE, site, "0"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)
try:
    # Its address on standard output within seconds; anything else (the
    # address elsewhere, nothing at all) fails here, not at CTest's timeout.
    ready, _, _ = select.select([server.stdout], [], [], 10)
    url = server.stdout.readline().strip() if ready else ""
    check("it prints its address on standard output", url.startswith("http://127.0.0.1:"), url)
    port = int(url.rsplit(":", 1)[1].strip("/")) if url else 0
    check("it prints its address first", url == f"http://127.0.0.1:{port}/", url)
    for path, expected in [("trafocalc-core.wasm", "application/wasm"),
                           ("index.html", "text/html; charset=utf-8"),
                           ("a.webmanifest", "application/manifest+json")]:
        with urllib.request.urlopen(url + path) as response:
            check(f"{path} is served as {expected}",
                  response.headers["Content-Type"] == expected, response.headers["Content-Type"])
    for address in other_addresses():
        check(f"a connection to {address} is refused", refused(address, port))

    check("then that it serves", server.stderr.readline().startswith("serving"), "")

    code, err = refusal(port)
    check("a port in use: exit code 1", code == 1, code)
    check("and one line that names the port and what to do, not that it serves",
          len(err.splitlines()) == 1 and str(port) in err and "in use" in err
          and "serving" not in err and "Traceback" not in err, err)

    # A browser that leaves a page mid-request resets its connection.
    client = socket.create_connection(("127.0.0.1", port))
    client.sendall(b"GET /index.html HTTP/1.1\r\nHost: x")
    client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    client.close()
    time.sleep(0.3)
    with urllib.request.urlopen(url + "index.html") as response:
        check("after a reset connection it still serves", response.status == 200, response.status)
finally:
    server.terminate()
    _, server_err = server.communicate()
check("a reset connection prints no traceback", "Traceback" not in server_err, server_err)

# Ports below 1024 are root's unless the system says otherwise.
with open("/proc/sys/net/ipv4/ip_unprivileged_port_start") as f:
    unprivileged_start = int(f.read())
if unprivileged_start > 80:
    code, err = refusal(80, user=None if os.getuid() else "65534")
    check("a privileged port for a user: exit code 1", code == 1, code)
    check("and one line that names the port and what to do",
          len(err.splitlines()) == 1 and "80" in err and "1024" in err
          and "Traceback" not in err, err)
else:
    print(f"note: this system lets users take ports from {unprivileged_start}")

passed = sum(results)
print(f"{passed} passed, {len(results) - passed} failed")
sys.exit(0 if all(results) else 1)
