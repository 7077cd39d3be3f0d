#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""How long each period of a two-period case lasts on an orbmarket binary,
from "periodtrial" to "stop" as a client sees them, when the first login
comes at an arbitrary moment between two of the server's ticks. Every
period should last periodSeconds ticks. Asserts nothing.

  period_lengths.py ORBMARKET
"""
import json
import os
import re
import socket
import subprocess
import sys
import tempfile
import time

binary = sys.argv[1]
tick = 500
with tempfile.TemporaryDirectory() as d:
    case = os.path.join(d, "c.json")
    json.dump({"name": "P", "periods": 2, "periodSeconds": 4, "securities": [{"name": "A"}]}, open(case, "w"))
    p = subprocess.Popen([binary, "--case", case, "--port", "0", "--tick-ms", str(tick), "--journal", os.path.join(d, "j.sqlite")], stdout=subprocess.PIPE, text=True)
    port = None
    for line in p.stdout:
        m = re.match(r"listening on [0-9.]+:(\d+)", line)
        if m: port = int(m.group(1)); break
    time.sleep(0.77 * tick / 1000)  # log in at an arbitrary moment between ticks
    s = socket.create_connection(("127.0.0.1", port))
    t0 = time.monotonic()
    s.sendall(b"!name#1#ann##v8.5##|")
    buf = b""; events = []
    s.settimeout(0.05)
    while time.monotonic() - t0 < 5.5 * tick / 1000 * 2:
        try: data = s.recv(65536)
        except socket.timeout: continue
        if not data: break
        now = time.monotonic() - t0
        buf += data
        while b"|" in buf:
            head, _, buf = buf.partition(b"|")
            pl = head[head.find(b"!")+1:].decode()
            h = pl.split("#")[0]
            if h in ("periodtrial", "stop"): events.append((round(now*1000), pl.split("#")[0] + "#" + "#".join(pl.split("#")[2:])))
    p.kill()
    starts = [t for t, e in events if e.startswith("periodtrial")]
    stops = [t for t, e in events if e.startswith("stop")]
    print(binary, "periods (ms, one second =", tick, "ms):", [b - a for a, b in zip(starts, stops)])
