#!/usr/bin/env python3
"""Writes report files of consecutive months, as a year of monthly cycles would.

    make_reports.py FOLDER [--files 12] [--stations 100] [--pool 100] [--seed 1]
                    [--odd] [--history [--activity]] [--year 2026]

Each file MMM.RPT (JAN.RPT, FEB.RPT, ...; beyond twelve files YYYY-MM.RPT,
month after month from January of --year) holds --stations stations drawn
from one pool of --pool callsigns (100 by default, so that all of them merged
stay within a report cycle's 100; more make a year beyond it, which export,
page and table merge); its counters are random, its END line their sums with
the minutes folded into hours as peld folds them. The minutes of a station
stay below 60, as after folding.

--odd puts callsigns with a blank, a comma, a byte of code page 437 and the
characters < > & into every file, all of which a report file carries
unchanged.

--history writes MMM.RPT.history beside each file, as a batch run on that
month's log would: one log source MMM.LOG with the month's first and last
time stamps (the log itself is not written; its size and SHA-256 stand for it).

--activity (with --history) gives that log source the activity a batch run
keeps: the month's connects and their minutes spread over its days and hours
(busier in the evening and at the weekend), each connection's length, and the
two longest connections of the month taken as cut by a restart; every view
adds up to the report's connects and connect minutes.
"""
import argparse
import bisect
import calendar
import datetime
import hashlib
import itertools
import json
import os
import random

MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]
ODD = [b"Q1 AB", b"Q2,CD", b"Q3\x81XY", b"<B>&"]


def pool(rng, odd, size):
    calls = []
    seen = set()
    if odd:
        calls += ODD
        seen.update(ODD)
    while len(calls) < size:
        c = "Q%d%s" % (rng.randint(0, 9), "".join(rng.choice("ABCDEFGHJKLMNPRSTUVWXZ") for _ in range(rng.choice((2, 3)))))
        b = c.encode()
        if b not in seen:
            seen.add(b)
            calls.append(b)
    return calls


def compact(v):
    """A whole number as the report writer writes it (up to seven digits)."""
    return str(int(v))


def station_counters(rng):
    conn = rng.randint(1, 60)
    minutes = conn * rng.randint(1, 40)
    hrs, mns = divmod(minutes, 60)
    st, sp, sb = rng.randint(0, 20), rng.randint(0, 30), rng.randint(0, 12)
    fwd, rej = rng.randint(0, 40), rng.randint(0, 3)
    killed, kt = rng.randint(0, 5), rng.randint(0, 4)
    return [conn, rej, hrs, mns, st, sp, sb, fwd, killed, kt]


def end_counters(rows):
    totals = [sum(r[k] for r in rows) for k in range(10)]
    # The totals row is folded from its own minute total; exactly 60 stays.
    if totals[3] > 60:
        totals[2] += totals[3] // 60
        totals[3] %= 60
    return totals


def report_bytes(rows):
    out = [b'"START"']
    for call, counters in rows:
        out.append(b'"' + call + b'",' + ",".join(compact(v) for v in counters).encode())
    out.append(b'"END",' + ",".join(compact(v) for v in end_counters([c for _, c in rows])).encode())
    return b"\r\n".join(out) + b"\r\n"


def stamp(day, seconds):
    t = day + datetime.timedelta(seconds=seconds)
    return t.strftime("%a %b %d %H:%M:%S %Y")


def file_name(m, files, year):
    """The report file of the m-th month (from 0)."""
    if files <= 12:
        return MONTHS[m]
    return "%04d-%02d" % (year + m // 12, m % 12 + 1)


# How busy each hour of the day and each weekday (Monday first) is.
HOUR_WEIGHTS = [2, 1, 1, 1, 1, 1, 2, 4, 6, 6, 5, 5, 6, 5, 5, 5, 6, 8, 11, 13, 14, 12, 8, 4]
WEEKDAY_WEIGHTS = [5, 5, 5, 5, 6, 9, 10]
SESSION_LIMITS = [5, 15, 60, 180]
HOUR_SUMS = list(itertools.accumulate(HOUR_WEIGHTS))
HOUR_TOTAL = HOUR_SUMS[-1] + 0.0


def activity(rows, year, month, rng):
    """The activity of a month whose report holds `rows`."""
    connects = sum(c[0] for _, c in rows)
    minutes = sum(60 * c[2] + c[3] for _, c in rows)
    days = calendar.monthrange(year, month)[1]
    day_weights = [WEEKDAY_WEIGHTS[datetime.date(year, month, d).weekday()] for d in range(1, days + 1)]
    # The running sums, made once, and each draw as random.choices() makes
    # it (the same days and hours from the same seed), without its call.
    day_sums = list(itertools.accumulate(day_weights))
    day_total = day_sums[-1] + 0.0
    draw = rng.random
    # Each connection's length: a share of the month's minutes.
    shares = [rng.expovariate(1.0) for _ in range(connects)]
    total = sum(shares) or 1.0
    lengths = [int(minutes * w / total) for w in shares]
    if lengths:
        lengths[0] += minutes - sum(lengths)
    hours = [[0, 0] for _ in range(24)]
    weekdays = [[0, 0] for _ in range(7)]
    by_day = {}
    sessions = [0] * 5
    for length in lengths:
        day = 1 + bisect.bisect(day_sums, draw() * day_total, 0, days - 1)
        hour = bisect.bisect(HOUR_SUMS, draw() * HOUR_TOTAL, 0, 23)
        date = datetime.date(year, month, day)
        for cell in (hours[hour], weekdays[date.weekday()], by_day.setdefault(date.isoformat(), [0, 0])):
            cell[0] += 1
            cell[1] += length
        sessions[sum(1 for limit in SESSION_LIMITS if length >= limit)] += 1
    longest = sorted(lengths, reverse=True)[:2]
    over = [n for n in lengths if n > 1440]
    return {
        "hours": hours,
        "weekdays": weekdays,
        "days": dict(sorted(by_day.items())),
        "sessions": sessions,
        "unplaced": [0, 0],
        "unplaced_hour": [0, 0],
        "unended": 0,
        "across_restart": [len(longest), sum(longest)],
        "over_a_day": [len(over), sum(over)],
    }


def history(name, data, m, files, year, rng, rows=None):
    year, month_index = year + m // 12, m % 12
    days = calendar.monthrange(year, month_index + 1)[1]
    first_day = datetime.datetime(year, month_index + 1, 1)
    last_day = datetime.datetime(year, month_index + 1, days)
    log_name = file_name(m, files, year - m // 12) + ".LOG"
    fake_log = ("%s %d %d" % (log_name, year, rng.random())).encode()
    log = {
        "kind": "log",
        "name": log_name,
        "size": rng.randint(200000, 900000),
        "sha256": hashlib.sha256(fake_log).hexdigest(),
        "first": stamp(first_day, rng.randint(0, 3600)),
        "last": stamp(last_day, 86399 - rng.randint(0, 3600)),
        "records": rng.randint(3000, 9000),
        "records_sha256": hashlib.sha256(fake_log + b" records").hexdigest(),
    }
    if rows is not None:
        log["activity"] = activity(rows, year, month_index + 1, rng)
    return {
        "format": "peld-history",
        "version": 1,
        "report": {"name": name, "sha256": hashlib.sha256(data).hexdigest()},
        "sources": [log],
    }


def compact(value):
    return json.dumps(value, separators=(",", ":"))


def history_text(h):
    """A history in the layout peld writes: its members two blanks in, each
    source compact on a line of its own, its members in the writer's order."""
    sources = ",\n".join("    " + compact(s) for s in h["sources"])
    return ('{\n  "format": %s,\n  "version": %d,\n  "report": %s,\n  "sources": [\n%s\n  ]\n}\n'
            % (json.dumps(h["format"]), h["version"], compact(h["report"]), sources))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--files", type=int, default=12)
    ap.add_argument("--stations", type=int, default=100)
    ap.add_argument("--pool", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--year", type=int, default=2026)
    ap.add_argument("--odd", action="store_true")
    ap.add_argument("--history", action="store_true")
    ap.add_argument("--activity", action="store_true")
    a = ap.parse_args()
    if a.files < 1 or not 0 <= a.stations <= a.pool or a.pool < 100:
        ap.error("at least one file, of 0 to --pool stations, from a pool of 100 or more")
    rng = random.Random(a.seed)
    calls = pool(rng, a.odd, a.pool)
    os.makedirs(a.folder, exist_ok=True)
    for m in range(a.files):
        # The odd callsigns (the first of the pool) are in every file.
        fixed = list(range(len(ODD))) if a.odd else []
        chosen = fixed + rng.sample(range(len(fixed), a.pool), max(0, a.stations - len(fixed)))
        rng.shuffle(chosen)
        rows = [(calls[i], station_counters(rng)) for i in chosen]
        name = file_name(m, a.files, a.year) + ".RPT"
        data = report_bytes(rows)
        with open(os.path.join(a.folder, name), "wb") as f:
            f.write(data)
        if a.history:
            with open(os.path.join(a.folder, name + ".history"), "w") as f:
                f.write(history_text(history(name, data, m, a.files, a.year, rng, rows if a.activity else None)))
        print(name)


if __name__ == "__main__":
    main()
