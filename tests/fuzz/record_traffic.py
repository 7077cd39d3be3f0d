#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Records the seed corpus of the client's fuzz targets from real traffic: starts orbmarket with each
# case on a loopback port it picks itself, logs in one trader, sends a few orders of every kind,
# keeps every byte the server sends for the given time, and writes, in tests/fuzz/corpus/,
#   frame_cutter/    the first case's stream in the slices it arrived in, a few arrivals each;
#   number_codec/    one payload of the first case per header and shape of items;
#   process_message/ per case and shape, the session's opening frames (up to its first "time")
#                    followed by one frame of that shape.
# Usage: record_traffic.py ORBMARKET SECONDS CASE.json [CASE.json...]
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


def record(server_bin, case_file, seconds):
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
                  ("bid", "1", "60", "2", "False"), ("ask", "1", "70", "2", "False"),
                  ("marginbuy", "1", "", "1", "False"), ("cashout", " 1", "1")]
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
    return arrivals


def main():
    server_bin, seconds, cases = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
    corpus = os.path.join(here, "corpus")
    for target in ("frame_cutter", "number_codec", "process_message"):
        shutil.rmtree(os.path.join(corpus, target), ignore_errors=True)
        os.makedirs(os.path.join(corpus, target))
    for n, case_file in enumerate(cases):
        arrivals = record(server_bin, case_file, seconds)
        prefix = os.path.splitext(os.path.basename(case_file))[0]
        if n == 0:
            write_wire_corpus(corpus, arrivals)
        write_dispatch_corpus(corpus, prefix, arrivals)


def shapes(stream):
    """(name, frame) for the first frame of each header and shape of items."""
    seen = set()
    for whole in re.findall(rb"![^!|]*\|", stream):
        fields = whole[1:-1].split(b"#")
        shape = (fields[0], tuple(re.sub(rb"[0-9]+", b"9", re.sub(rb"[A-Za-z]+", b"a", f)) for f in fields[2:]))
        if shape in seen or len(whole) > 4096:
            continue
        seen.add(shape)
        yield "%s%03d" % (re.sub(rb"[^a-z0-9]", b"_", fields[0].lower()).decode(), len(seen)), whole


def write_wire_corpus(corpus, arrivals):
    # The stream as it arrived, three arrivals to a file, at most 4 KiB (libFuzzer's usual length),
    # forty files spread over the whole recording.
    starts = range(0, len(arrivals), 3)
    for n, i in enumerate(starts[::max(1, len(starts) // 40)]):
        with open(os.path.join(corpus, "frame_cutter", "stream%03d" % n), "wb") as f:
            f.write(b"".join(arrivals[i:i + 3])[:4096])
    for name, whole in shapes(b"".join(arrivals)):
        with open(os.path.join(corpus, "number_codec", name), "wb") as f:
            f.write(whole[1:-1])


def write_dispatch_corpus(corpus, prefix, arrivals):
    stream = b"".join(arrivals)
    opening = stream[:stream.find(b"!time#")]
    count = 0
    for name, whole in shapes(stream):
        with open(os.path.join(corpus, "process_message", prefix + "_" + name), "wb") as f:
            f.write(opening + whole)
        count += 1
    print("%s: %d arrivals, %d bytes, %d frame shapes" % (prefix, len(arrivals), len(stream), count))


if __name__ == "__main__":
    main()
