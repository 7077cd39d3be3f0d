#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Records the seed corpus of the client's fuzz targets from real traffic: starts orbmarket with a
# case on a loopback port it picks itself, logs in one trader, sends a few orders of every kind,
# keeps every byte the server sends until the case's first trial is over, and writes
#   corpus/frame_cutter/   the received stream in the slices it arrived in, a few arrivals each;
#   corpus/number_codec/   one payload per header and shape of items;
#   corpus/process_message/ the same payloads, for the dispatcher.
# Usage: record_traffic.py ORBMARKET CASE.json [SECONDS]
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))


def frame(number, header, *items):
    """A client frame: four items, numbers as ^ with ' for the decimal point."""
    items = list(items) + [""] * (4 - len(items))
    coded = ["^" + i.replace(".", "'", 1) if re.fullmatch(r"-?\d+(\.\d+)?", i) else i for i in items]
    return ("!%s#%d#%s#|" % (header, number, "#".join(coded))).encode("latin-1")


def main():
    server_bin, case_file = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 40.0
    work = tempfile.mkdtemp(prefix="orbtraffic")
    server = subprocess.Popen([server_bin, "--case", case_file, "--host", "127.0.0.1", "--port", "0",
                               "--tick-ms", "20", "--journal", os.path.join(work, "journal.sqlite")],
                              stdout=subprocess.PIPE, text=True)
    try:
        port = int(re.search(r":(\d+)$", server.stdout.readline().strip()).group(1))
        sock = socket.create_connection(("127.0.0.1", port))
        sock.settimeout(0.2)
        orders = [("name", "fuzzseed", "", "v8.5"), ("realname", "Seed Trader", " 1"),
                  ("bid", "1", "45.5", "3", "False"), ("ask", "1", "95.25", "2", "False"),
                  ("buy", "1", "150", "1", "False"), ("sell", "1", "1", "1", "False"),
                  ("bid", "1", "0.5", "1", "True"), ("clearbid", "1"), ("clearask", "1"),
                  ("bid", "1", "60", "2", "False"), ("ask", "1", "70", "2", "False")]
        arrivals, sent, started = [], 0, time.time()
        while time.time() - started < seconds:
            if sent < len(orders) and time.time() - started > sent * 0.5:
                sock.sendall(frame(sent + 1, *orders[sent]))
                sent += 1
            try:
                data = sock.recv(65536)
            except socket.timeout:
                continue
            if not data:
                break
            arrivals.append(data)
        sock.close()
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    write_corpus(arrivals)


def write_corpus(arrivals):
    corpus = os.path.join(here, "corpus")
    for target in ("frame_cutter", "number_codec", "process_message"):
        shutil.rmtree(os.path.join(corpus, target), ignore_errors=True)
        os.makedirs(os.path.join(corpus, target))
    # The stream as it arrived, three arrivals to a file, at most 4 KiB (libFuzzer's usual length),
    # forty files spread over the whole recording.
    starts = range(0, len(arrivals), 3)
    for n, i in enumerate(starts[::max(1, len(starts) // 40)]):
        chunk = b"".join(arrivals[i:i + 3])[:4096]
        with open(os.path.join(corpus, "frame_cutter", "stream%03d" % n), "wb") as f:
            f.write(chunk)
    # One payload per header and item shape (digits, letters and the rest reduced to a class).
    stream = b"".join(arrivals)
    seen = set()
    for payload in re.findall(rb"!([^!|]*)\|", stream):
        fields = payload.split(b"#")
        shape = (fields[0], tuple(re.sub(rb"[0-9]+", b"9", re.sub(rb"[A-Za-z]+", b"a", f)) for f in fields[2:]))
        if shape in seen or len(payload) > 4096:
            continue
        seen.add(shape)
        name = "%s%03d" % (re.sub(rb"[^a-z0-9]", b"_", fields[0].lower()).decode(), len(seen))
        for target in ("number_codec", "process_message"):
            with open(os.path.join(corpus, target, name), "wb") as f:
                f.write(payload)
    print("%d arrivals, %d bytes, %d payload shapes" % (len(arrivals), len(stream), len(seen)))


if __name__ == "__main__":
    main()
