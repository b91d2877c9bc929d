#!/usr/bin/env python3
"""The report file that one log cycle of peld must write for a log, worked
out independently, so that the benchmark times a cycle that counts right.

    expected_report.py LOG > EXPECTED.RPT

The rules are those of peld's two passes, written out plainly and slowly:
pass 1 spreads the usable records over the stations (lines of the first 15
stations cut to 60 characters), pass 2 reads each station's lines in station
order with the duplicate test against the last accepted line (carried over
from pass 1 and from station to station), counts connects, connect time,
messages and forwards, and the output step folds minutes into hours. Every
counter of a generated log is a whole number below ten million, so the
report's compact number form is the plain integer; the script stops when a
value is outside that range.
"""
import sys

CONN, REJS, HRS, MNS, ST, SP, SB, FWD, KILLED, KT = range(10)


def records(data):
    """The record rules: NULs dropped, the end at the first Ctrl-Z, a CR ends
    a record and takes a following LF, unless it follows an ordinary LF."""
    data = data.split(b"\x1a", 1)[0].replace(b"\x00", b"")
    out, rec, after_lf, pending, i = [], bytearray(), False, False, 0
    while i < len(data):
        c = data[i]
        pending = True
        if c == 13 and not after_lf:
            out.append(bytes(rec))
            rec, pending = bytearray(), False
            if i + 1 < len(data) and data[i + 1] == 10:
                i += 1
        else:
            rec.append(c)
            after_lf = c == 10
        i += 1
    if pending:
        out.append(bytes(rec))
    return out


def normalise(c):
    c = bytes(b - 32 if 97 <= b <= 122 else b for b in c)
    if c.endswith(b" P") and len(c) > 4:
        c = c[:4]
    for pos in (4, 5, 6):
        if pos > len(c):
            break
        ch = c[pos - 1:pos]
        if ch in (b":", b"-"):
            c = c[:pos - 1] + b" " + c[pos:]
            ch = b" "
        if ch == b" ":
            return c.rstrip(b" ")
    return c


def field_number(text):
    """A field read as a number: blanks, tabs, CR and LF skipped, a sign,
    digits and a point; no digit gives 0."""
    s = bytes(b for b in text if b not in b" \t\r\n")
    if len(s) >= 2 and s[0:1] == b"&" and 48 <= s[1] <= 55:
        return float(s[1] - 48)
    j = 0
    if j < len(s) and s[j:j + 1] in (b"+", b"-"):
        j += 1
    k = j
    while k < len(s) and (48 <= s[k] <= 57 or s[k:k + 1] == b"."):
        k += 1
    try:
        return float(s[:k]) if any(48 <= b <= 57 for b in s[j:k]) else 0.0
    except ValueError:
        return 0.0


def conn_time(rec):
    return field_number(rec[8:10]), field_number(rec[11:13]), field_number(rec[14:16])


def add_time(row, totals, start, end):
    sd, sh, sm = start
    ed, eh, em = end
    if ed < sd:
        ed = sd + 1
    if eh < sh:
        eh = eh + 24 * (ed - sd)
        em, eh = em + 60 * (eh - sh), sh
    elif em < sm:
        em, eh = em + 60 * (eh - sh), sh
    for t in (row, totals):
        t[HRS] += eh - sh
        t[MNS] += em - sm


def message_type(rec):
    colon = rec.find(b":", 29, 50)
    if colon < 0:
        return None
    return rec[colon + 8:colon + 10]


def expected(data):
    names, lines = [], {}
    current = b""
    for rec in records(data):
        current = rec
        if len(rec) < 40 or rec[25:29] in (b"Rest", b"Quit"):
            continue
        start = next((col + 1 for col in range(27, 41) if rec[col - 1] == 32), None)
        if start is None:
            continue
        name = normalise(rec[start - 1:start + 5])
        if name not in lines:
            if len(names) == 100:
                sys.exit("expected_report: a 101st station")
            names.append(name)
            lines[name] = []
        lines[name].append(rec[:60] if names.index(name) < 15 else rec)

    table = {n: [0.0] * 10 for n in names}
    totals = [0.0] * 10
    for name in names:
        row = table[name]
        feed = iter(lines[name])

        def next_record():
            nonlocal current
            for line in feed:
                if line != current:
                    current = line
                    return line
            return None

        rec = next_record()
        while rec is not None:
            word = rec[25:29]
            if word == b"BBS ":
                row[CONN] += 1
                totals[CONN] += 1
                start = conn_time(rec)
                while True:
                    rec = next_record()
                    if rec is None:
                        break
                    word = rec[25:29]
                    if word == b"BYE ":
                        add_time(row, totals, start, conn_time(rec))
                        break
                    if word in (b"MSGI", b"MSGK"):
                        counter = {(b"MSGI", b"TN"): ST, (b"MSGI", b"PN"): SP, (b"MSGI", b"B$"): SB,
                                   (b"MSGK", b"PY"): KILLED, (b"MSGK", b"TN"): KT}.get((word, message_type(rec)))
                        if counter is not None:
                            row[counter] += 1
                            totals[counter] += 1
                if rec is None:
                    break
            elif word == b"MSGF":
                counter = REJS if rec[32:35] == b"REJ" else FWD
                row[counter] += 1
                totals[counter] += 1
            rec = next_record()

    for t in list(table.values()) + [totals]:
        if t[MNS] > 60:
            whole = t[MNS] // 60
            t[HRS] += whole
            t[MNS] -= whole * 60

    def compact(v):
        if v != int(v) or abs(v) >= 10 ** 7:
            sys.exit(f"expected_report: the value {v} has no plain integer form")
        return str(int(v))

    out = [b'"START"']
    for name in names:
        out.append(b'"' + name + b'",' + ",".join(compact(v) for v in table[name]).encode())
    out.append(b'"END",' + ",".join(compact(v) for v in totals).encode())
    return b"".join(line + b"\r\n" for line in out)


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        sys.stdout.buffer.write(expected(f.read()))
