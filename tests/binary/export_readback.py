#!/usr/bin/env python3
"""Reads peld export's CSV and JSON back with Python's own parsers and checks
them against the report file that a report cycle on the same files wrote.

    export_readback.py OUT.RPT EXPORT.csv EXPORT.json

Every station of OUT.RPT, in its order, is a CSV row and a JSON object with
the same callsign and counters (callsigns in UTF-8, bytes 127 to 255 as code
page 437 glyphs); MINUTES is 60 x HRS + MNS; each column sums to the END line
of OUT.RPT (HRS and MNS through the minutes, as they are folded on their own).
"""
import csv
import io
import json
import re
import sys

COLUMNS = ["CONN", "REJ'S", "HRS", "MNS", "ST", "SP", "SB", "FWD", "KILLED", "KT"]
KEYS = ["conn", "rejs", "hrs", "mns", "st", "sp", "sb", "fwd", "killed", "kt"]
# The report writer's lines: a quoted callsign and ten numbers, CR LF.
LINE = re.compile(rb'"((?:[^"])*)"((?:,[-+.0-9E]+){10})\r\n')


def glyph(b):
    if b < 127:
        return chr(b)
    if b == 127:
        return "\u2302"  # the screen's house, where Python's cp437 keeps DEL
    return bytes([b]).decode("cp437")


def cp437(raw):
    return "".join(glyph(b) for b in raw)


def read_report(path):
    data = open(path, "rb").read()
    assert data.startswith(b'"START"\r\n'), "OUT.RPT does not start with START"
    rows = []
    pos = len(b'"START"\r\n')
    while pos < len(data):
        m = LINE.match(data, pos)
        assert m, "OUT.RPT line at byte %d is not a station line" % pos
        rows.append((cp437(m.group(1)), [float(v) for v in m.group(2)[1:].split(b",")]))
        pos = m.end()
    call, end = rows.pop()
    assert call == "END", "OUT.RPT does not end with END"
    return rows, end


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def minutes(c):
    return 60 * c[2] + c[3]


def check_sums(what, counters, end):
    for k, name in enumerate(COLUMNS):
        if k in (2, 3):
            continue
        total = sum(c[k] for c in counters)
        if total != end[k]:
            fail("%s: %s sums to %r, the END line says %r" % (what, name, total, end[k]))
    if sum(minutes(c) for c in counters) != minutes(end):
        fail("%s: the minutes sum to %r, the END line says %r" % (what, sum(minutes(c) for c in counters), minutes(end)))


def main():
    report, csv_path, json_path = sys.argv[1:4]
    stations, end = read_report(report)

    with open(csv_path, newline="", encoding="utf-8") as f:
        raw = f.read()
    if raw.count("\n") != raw.count("\r\n") or not raw.endswith("\r\n"):
        fail("CSV line ends are not CR LF")
    rows = list(csv.reader(io.StringIO(raw, newline="")))
    if rows[0] != ["CALL"] + COLUMNS + ["MINUTES"]:
        fail("CSV header is %r" % rows[0])
    body = rows[1:]
    if len(body) != len(stations):
        fail("CSV has %d rows, OUT.RPT %d stations" % (len(body), len(stations)))
    csv_counters = []
    for row, (call, counters) in zip(body, stations):
        values = [float(v) for v in row[1:]]
        if row[0] != call or values[:10] != counters:
            fail("CSV row %r differs from OUT.RPT %r %r" % (row, call, counters))
        if values[10] != minutes(counters):
            fail("CSV MINUTES of %s is %r, want %r" % (call, values[10], minutes(counters)))
        csv_counters.append(values[:10])
    check_sums("CSV", csv_counters, end)

    with open(json_path, encoding="utf-8") as f:
        doc = json.load(f)
    if doc.get("format") != "peld-export" or doc.get("version") != 1:
        fail("JSON format/version: %r %r" % (doc.get("format"), doc.get("version")))
    js = doc["stations"]
    if [s["call"] for s in js] != [call for call, _ in stations]:
        fail("JSON callsigns differ from OUT.RPT")
    json_counters = []
    for s, (call, counters) in zip(js, stations):
        values = [float(s[k]) for k in KEYS]
        if values != counters or s["minutes"] != minutes(counters):
            fail("JSON station %r differs from OUT.RPT %r" % (s, counters))
        json_counters.append(values)
    if [float(doc["totals"][k]) for k in KEYS] != end or doc["totals"]["minutes"] != minutes(end):
        fail("JSON totals %r differ from the END line %r" % (doc["totals"], end))
    check_sums("JSON", json_counters, end)
    print("read back: %d stations, CSV and JSON agree with the report cycle" % len(stations))


if __name__ == "__main__":
    main()
