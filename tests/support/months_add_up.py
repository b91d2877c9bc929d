"""The months of a log add up to the whole log, station by station and
counter by counter: months_add_up.py WHOLE.RPT MONTH.RPT ...

Reads report files as CSV (a station line is a callsign and ten counters),
connect time as minutes (hours and minutes are held unfolded), and ends 1
naming the first stations that differ."""
import csv
import sys


def read(name):
    table = {}
    for row in csv.reader(open(name, newline="")):
        if len(row) == 11:
            v = [float(x) for x in row[1:]]
            v[2], v[3] = v[2] * 60 + v[3], 0  # hours and minutes as minutes
            table[row[0]] = v
    return table


whole = read(sys.argv[1])
total = {}
for name in sys.argv[2:]:
    for call, v in read(name).items():
        total[call] = [a + b for a, b in zip(total.get(call, [0] * 10), v)]
if whole.keys() != total.keys():
    sys.exit(f"stations in one and not the other: {sorted(whole.keys() ^ total.keys())}")
bad = [c for c in whole if whole[c] != total[c]]
if bad:
    sys.exit(f"counted differently: {[(c, whole[c], total[c]) for c in bad[:3]]}")
