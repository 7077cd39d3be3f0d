#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Figures of the market server against hostile clients on loopback.

Starts an orbmarket binary (the one given, so an older build can be measured
beside a newer one) and runs four bounded attacks, printing what they
achieved and what they cost the server. Asserts nothing.

  made-up names   one connection sends made-up logins as fast as it can;
                  how many names the server took, and whether a listed
                  trader still gets in
  unfinished      connections that never log in each send an unfinished
                  frame; the server's resident memory
  idle sockets    1000 connections that send nothing; whether a newcomer
                  gets in, from the same address and from another
  guessing        one connection sends wrong passwords for a listed trader,
                  the right one last; guesses checked a second, and whether
                  the right one took the seat

  hostile_clients.py ORBMARKET [--unfinished 50] [--frame-mib 15]
"""
import argparse
import json
import os
import re
import resource
import socket
import subprocess
import sys
import tempfile
import time

CASE = {
    "name": "Hostile", "periodSeconds": 3600,
    "roster": {"traders": [{"name": "ann", "password": "secret"}]},
    "securities": [{"name": "Widget", "maxQuantity": 100}],
    "endowments": {"cash": 1000, "units": {"Widget": 10}},
}


def frame(*fields):
    return ("!" + "#".join(fields) + "|").encode()


class Server:
    def __init__(self, binary, folder):
        case = os.path.join(folder, "case.json")
        with open(case, "w") as f:
            json.dump(CASE, f)
        self.process = subprocess.Popen(
            [binary, "--case", case, "--port", "0", "--journal", os.path.join(folder, "journal.sqlite")],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        for line in self.process.stdout:
            match = re.match(r"listening on [0-9.]+:(\d+)", line)
            if match:
                self.port = int(match.group(1))
                return
        raise RuntimeError("orbmarket did not start")

    def rss_mib(self):
        with open(f"/proc/{self.process.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0

    def stop(self):
        self.process.kill()
        self.process.wait()


def connect(port, source="127.0.0.1", timeout=5.0):
    s = socket.socket()
    s.settimeout(timeout)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def read_payloads(s, until, seconds):
    """Reads payloads until until(payloads) holds, the peer closes or time runs out."""
    payloads, buffer, end = [], b"", time.monotonic() + seconds
    s.settimeout(0.2)
    while time.monotonic() < end and not until(payloads):
        try:
            data = s.recv(1 << 20)
        except socket.timeout:
            continue
        except OSError:
            break
        if not data:
            break
        buffer += data
        while b"|" in buffer:
            head, _, buffer = buffer.partition(b"|")
            start = head.find(b"!")
            if start >= 0:
                payloads.append(head[start + 1:].decode("latin-1"))
    return payloads


def headers(payloads):
    return [p.split("#", 1)[0] for p in payloads]


def logs_in(port, name, password, source="127.0.0.1"):
    try:
        s = connect(port, source)
        s.sendall(frame("name", "1", name, password, "v8.5", ""))
        got = headers(read_payloads(s, lambda p: any(h in ("id", "logout", "badpassword") for h in headers(p)), 5))
        s.close()
        return "id" in got
    except OSError:
        return False


def made_up_names(server):
    s = connect(server.port)
    count = 2000
    start = time.monotonic()
    s.sendall(b"".join(frame("name", str(i + 1), f"made{i}", "", "v8.5", "") for i in range(count)))
    got = headers(read_payloads(s, lambda p: sum(h in ("id", "logout") for h in headers(p)) >= count, 30))
    elapsed = time.monotonic() - start
    s.close()
    print(f"made-up names: {got.count('id')} of {count} taken in {elapsed:.2f} s; "
          f"listed trader then {'gets in' if logs_in(server.port, 'ann', 'secret') else 'is REFUSED'}")


def unfinished(server, connections, frame_mib):
    before = server.rss_mib()
    chunk = b"x" * (1 << 20)
    sockets, closed = [], 0
    start = time.monotonic()
    for _ in range(connections):
        s = connect(server.port)
        try:
            s.sendall(b"!name#1#")
            for _ in range(frame_mib):
                s.sendall(chunk)
        except OSError:
            closed += 1
        sockets.append(s)
    time.sleep(1)
    after = server.rss_mib()
    print(f"unfinished frames: {connections} connections x {frame_mib} MiB in {time.monotonic() - start:.1f} s; "
          f"server RSS {before:.0f} -> {after:.0f} MiB; {closed} cut off while sending")
    for s in sockets:
        s.close()


def idle_sockets(server):
    sockets = []
    for _ in range(1000):
        try:
            sockets.append(connect(server.port, timeout=2))
        except OSError:
            break
    time.sleep(0.5)
    start = time.monotonic()
    other = logs_in(server.port, "bob", "", source="127.0.0.2")
    same = False
    while time.monotonic() - start < 15 and not same:
        same = logs_in(server.port, "cat", "")
    waited = time.monotonic() - start
    print(f"idle sockets: {len(sockets)} opened; a newcomer from another address "
          f"{'gets in' if other else 'is REFUSED'}; from the same address "
          f"{'gets in after %.1f s' % waited if same else 'is REFUSED for 15 s'}")
    for s in sockets:
        s.close()


def guessing(server):
    s = connect(server.port)
    count = 20000
    burst = b"".join(frame("name", str(i + 1), "ann", f"guess{i}", "v8.5", "") for i in range(count))
    burst += frame("name", str(count + 1), "ann", "secret", "v8.5", "")
    start = time.monotonic()
    s.sendall(burst)
    got = headers(read_payloads(s, lambda p: sum(h in ("id", "logout", "badpassword") for h in headers(p)) > count,
                                60))
    elapsed = time.monotonic() - start
    checked = got.count("badpassword")
    s.close()
    print(f"guessing: {count + 1} tries sent, {checked} checked in {elapsed:.2f} s, "
          f"{len(got)} replies before the server {'closed' if len(got) < count else 'read them all'}; "
          f"the right password {'TOOK the seat' if 'id' in got else 'was not checked'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--unfinished", type=int, default=50)
    parser.add_argument("--frame-mib", type=int, default=15)
    args = parser.parse_args()
    resource.setrlimit(resource.RLIMIT_NOFILE, (4096, 4096))
    print(f"{args.binary}; load average {os.getloadavg()[0]:.2f}")
    for attack in (made_up_names, lambda s: unfinished(s, args.unfinished, args.frame_mib), idle_sockets, guessing):
        with tempfile.TemporaryDirectory() as folder:
            server = Server(args.binary, folder)
            try:
                attack(server)
            finally:
                server.stop()
    sys.stdout.flush()


if __name__ == "__main__":
    main()
