#!/bin/bash
# Pass 1 through a pipe: the bundled sample and a generated log in one pass
# leave temp logs equal, byte for byte, to what the record, callsign and
# buffer rules give (worked out here independently, in Python).
set -euo pipefail
. "$(dirname "$0")/../support/binary_test.sh"
cp "$src/samples/SAMPLE.LOG" .

python3 - <<'PY'
import random
random.seed(3)
stamp = "Tue Dec 21 11:22:33 2026 "
calls = ["Q1ABC", "q7low", "Q8AB-1", "Q9XY-P", "Q%d" % 0] + ["S%02d" % i for i in range(1, 16)]
out = []
for i in range(400):
    r = random.random()
    if i < 120 and r < 0.5:
        call = "Q1ABC"
    else:
        call = random.choice(calls)
    word = random.choice(["BBS ", "BYE ", "MSGI", "MSGF", "MSGK", "Rest", "Quit", "rest"])
    sep = "" if word.endswith(" ") else " "
    line = stamp + word + sep + call + " " * 6 + "%05d " % i
    line += "." * random.choice([0, 5, 20, 40, 60])
    end = random.choice([b"\r\n"] * 8 + [b"\r"])
    data = line.encode()
    if random.random() < 0.05:
        data = data[:10] + b"\0" + data[10:]
    if random.random() < 0.05:
        data = b"*** short"
    out.append(data + end)
out.append(b"last line without an end " + b"x" * 30)
open("GEN.LOG", "wb").write(b"".join(out) + b"\x1a" + b"never read\r\n" * 3)
open("Q1ABC", "wb").write(b"OLD LINE\r\n\x1a")
PY

printf 'OUT.RPT\nL\nSAMPLE.LOG\nY\nGEN.LOG\nN\nN\nN\nN\nN\n' | "$peld" > transcript.txt 2>stderr.txt || {
    status=$?; cat stderr.txt; fail_now "peld ended with status $status"; }

python3 - <<'PY'
import os, sys

def records(data):
    data = data.split(b"\x1a", 1)[0].replace(b"\0", b"")
    recs, i = [], 0
    while i < len(data):
        rec, after_lf = bytearray(), False
        while i < len(data):
            c = data[i]; i += 1
            if c == 13 and not after_lf:
                if i < len(data) and data[i] == 10:
                    i += 1
                break
            after_lf = c == 10
            rec.append(c)
        recs.append(bytes(rec))
    return recs

def normal(f):
    f = bytes(b - 32 if 97 <= b <= 122 else b for b in f)
    if len(f) > 4 and f.endswith(b" P"):
        f = f[:4]
    f = bytearray(f)
    for pos in (4, 5, 6):
        if pos <= len(f) and f[pos - 1] in b":- ":
            if f[pos - 1] in b":-":
                f[pos - 1] = 32
            f = f.rstrip(b" ")
            break
    return bytes(f)

stations, files = [], {"Q1ABC": b"OLD LINE\r\n"}
for log in ("SAMPLE.LOG", "GEN.LOG"):
    for r in records(open(log, "rb").read()):
        if len(r) < 40 or r[25:29] in (b"Rest", b"Quit"):
            continue
        start = next((c + 1 for c in range(27, 41) if r[c - 1] == 32), None)
        if start is None:
            continue
        call = normal(r[start - 1:start + 5])
        if call not in stations:
            stations.append(call)
        n = stations.index(call) + 1
        name = call.decode("latin-1")
        files[name] = files.get(name, b"") + (r[:60] if n <= 15 else r) + b"\r\n"

assert len(stations) > 15, "the generated log must reach the overflow stations"
bad = 0
for name, want in files.items():
    got = open(name, "rb").read() if os.path.exists(name) else None
    if got != want:
        print("temp log %r differs" % name); bad += 1
extra = {f for f in os.listdir(".") if "." not in f} - set(files)
if extra:
    print("unexpected files:", extra); bad += 1
sys.exit(1 if bad else 0)
PY
echo "temp logs as expected"
