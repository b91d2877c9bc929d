"""A sysop's quarter with contrib/peld-month-end and the built peld.

    month_end_quarter.py PELD SRC

Run in a scratch folder. The board's lines (tests/support/board_quarter.py)
are given to the month-end as the log stood at 00:15 on each day from Oct 1
2026 to Jan 4 2027, in two setups: (a) one log that only grows; (b) a log
rotated by size at 00:00 when it has grown past a third of a month, its older
pieces compressed as logrotate makes them (VORN.LOG, VORN.LOG.1,
VORN.LOG.2.gz ...). After every run:

- it ended 0 and said nothing;
- each month's report file and table is there exactly from the first run at
  which the month can be done (a line after its end, and every connection
  begun in it ended or past its 24 hours), and equals byte for byte those of
  a plain `peld batch` of exactly that month's lines, cut here by the month
  rule from what the generator knows;
- the year's report file holds the sum of its months, station by station.

Then a run after the quarter and a --redo of one month leave every file as
it was.
"""
import bisect
import csv
import gzip
import hashlib
import io
import os
import re
import subprocess
import sys

peld, src = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(src, "tests", "support"))
import board_quarter as bq  # noqa: E402

script = os.path.join(src, "contrib", "peld-month-end")
work = os.getcwd()
failures = []


def fail(text):
    print("FAIL:", text)
    failures.append(text)


lines, connections = bq.generate(seed=3)
data = [line.text.encode("ascii") + b"\r\n" for line in lines]
months = ["2026-09", "2026-10", "2026-11", "2026-12"]
DAY = 86400

# A stub date for the month-end: FAKE_TODAY as %Y and %m.
os.makedirs("bin")
with open("bin/date", "w") as f:
    f.write('#!/bin/sh\ncase $1 in +%Y) echo "${FAKE_TODAY%%-*}" ;; '
            '+%m) m="${FAKE_TODAY#*-}"; echo "${m%-*}" ;; *) exit 1 ;; esac\n')
os.chmod("bin/date", 0o755)
env = dict(os.environ, PATH=f"{work}/bin:" + os.environ["PATH"], PELD=peld, HOME=work,
           SOURCE_DATE_EPOCH="1798761600")


def run(args, cwd=work, today=None):
    e = dict(env, FAKE_TODAY=today) if today else env
    return subprocess.run(args, cwd=cwd, env=e, capture_output=True)


# What each month is: a plain batch of exactly its lines.
os.makedirs("want")
want = {}
for m in months:
    with open(f"want/{m}.LOG", "wb") as f:
        f.write(b"".join(d for d, line in zip(data, lines) if line.month == m))
    r = run([peld, "batch", "--quiet", "--report", f"{m}.RPT", "--table", f"{m}.TXT", f"{m}.LOG"], cwd="want")
    if r.returncode != 0:
        sys.exit(f"the plain batch of {m}: status {r.returncode}: {r.stderr.decode()}")
    want[m] = {ext: open(f"want/{m}.{ext}", "rb").read() for ext in ("RPT", "TXT")}


# When each month can be done: the first moment its logs hold a line after
# its end and every connection begun in it has ended or is past 24 hours.
written_at = [line.written for line in lines]


def can_be_done(m, cut):
    latest = max(line.clock for line in lines[:bisect.bisect_left(written_at, cut)])
    if bq.month_of(latest) <= m:
        return False  # no line after its end yet
    return all((c.bye is not None and c.bye < cut) or (c.bye is None and latest > c.begin + DAY)
               for c in connections if c.month == m)


def read_report(data):
    """Station -> counters of a report file, hours and minutes as minutes."""
    table = {}
    for row in csv.reader(io.StringIO(data.decode("latin-1"), newline="")):
        if len(row) == 11:
            v = [int(x) for x in row[1:]]
            v[2], v[3] = v[2] * 60 + v[3], 0
            table[row[0]] = v
    return table


def check_year(folder, done, what):
    path = os.path.join(folder, "2026.RPT")
    if not done:
        if os.path.exists(path):
            fail(f"{what}: a year's report file with no month done")
        return
    if not os.path.exists(path):
        fail(f"{what}: no year's report file")
        return
    total = {}
    for m in done:
        for call, v in read_report(want[m]["RPT"]).items():
            total[call] = [a + b for a, b in zip(total.get(call, [0] * 10), v)]
    year = read_report(open(path, "rb").read())
    if year != total:
        bad = sorted(c for c in set(year) | set(total) if year.get(c) != total.get(c))
        fail(f"{what}: the year is not the sum of its months {done}: {[(c, year.get(c), total.get(c)) for c in bad[:3]]}")


def files_of(folder):
    """The files the month-end made, by their SHA-256; the page without the
    count of logs in each month's history, which a redo given more rotated
    pieces (that give the month nothing) raises."""
    files = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".history"):
            continue
        data = open(os.path.join(folder, name), "rb").read()
        if name.endswith(".html"):
            data = re.sub(rb"history: [0-9]+ logs?", b"history: N logs", data)
        files[name] = hashlib.sha256(data).hexdigest()
    return files


# The two setups: how the log stands at a moment.
ROTATE_AT = sum(len(d) for d, line in zip(data, lines) if line.month == "2026-11") // 3


class Growing:
    folder = "grow"

    def __init__(self):
        os.makedirs(self.folder)

    def stand(self, cut, midnight):
        with open(f"{self.folder}/VORN.LOG", "wb") as f:
            f.write(b"".join(data[:bisect.bisect_left(written_at, cut)]))


class Rotated:
    folder = "rot"

    def __init__(self):
        os.makedirs(self.folder)
        self.pieces = []  # the older pieces, newest first: (first, end) indexes of lines
        self.start = 0  # the first line of VORN.LOG
        self.rotations = 0

    def stand(self, cut, midnight):
        at_midnight = bisect.bisect_left(written_at, midnight)
        if sum(len(d) for d in data[self.start:at_midnight]) > ROTATE_AT:
            self.pieces.insert(0, (self.start, at_midnight))
            self.start = at_midnight
            self.rotations += 1
            for name in os.listdir(self.folder):
                os.remove(os.path.join(self.folder, name))
            for k, (a, b) in enumerate(self.pieces, 1):
                piece = b"".join(data[a:b])
                if k == 1:
                    open(f"{self.folder}/VORN.LOG.1", "wb").write(piece)
                else:
                    open(f"{self.folder}/VORN.LOG.{k}.gz", "wb").write(gzip.compress(piece, mtime=0))
        end = bisect.bisect_left(written_at, cut)
        with open(f"{self.folder}/VORN.LOG", "wb") as f:
            f.write(b"".join(data[self.start:end]))


def month_end(setup, today, *args):
    stats = os.path.join(work, "stats-" + setup.folder)
    e = dict(env, FAKE_TODAY=today, PELD_MONTH_END_DIR=stats)
    r = subprocess.run(["sh", script, *args], cwd=setup.folder, env=e, capture_output=True)
    return r, stats


for setup in (Growing(), Rotated()):
    done = []
    day = bq.seconds(2026, 10, 1)
    while day <= bq.seconds(2027, 1, 4):
        today = bq.stamp(day)
        date = bq.month_of(day) + "-%02d" % ((day - bq.seconds(*map(int, bq.month_of(day).split("-")), 1)) // DAY + 1)
        cut = day + 15 * 60
        setup.stand(cut, day)
        r, stats = month_end(setup, date, "VORN.LOG")
        what = f"{setup.folder} {date} 00:15"
        if r.returncode != 0 or r.stderr or r.stdout:
            fail(f"{what}: status {r.returncode}: {r.stderr.decode()}{r.stdout.decode()}")
        for m in months:
            path = os.path.join(stats, m)
            there = os.path.exists(path + ".RPT")
            ready = can_be_done(m, cut)
            if there and not ready:
                fail(f"{what}: {m} was done before it could be: a line of it was still to come")
            elif ready and not there:
                fail(f"{what}: {m} could be done and is not")
            if there:
                for ext in ("RPT", "TXT"):
                    if open(f"{path}.{ext}", "rb").read() != want[m][ext]:
                        fail(f"{what}: {m}.{ext} is not a batch of exactly that month's lines")
                if m not in done:
                    done.append(m)
        check_year(stats, done, what)
        day += DAY
    if done != months:
        fail(f"{setup.folder}: the months done after the quarter: {done}")
    if isinstance(setup, Rotated) and not 8 <= setup.rotations <= 12:
        fail(f"rotated: {setup.rotations} rotations in the quarter, not about three a month")
    # A run after the quarter, and a month done again: the same files.
    before = files_of(stats)
    for args in (["VORN.LOG"], ["--redo", "2026-11", "VORN.LOG"]):
        r, _ = month_end(setup, "2027-01-05", *args)
        if r.returncode != 0 or r.stderr:
            fail(f"{setup.folder} {' '.join(args)}: status {r.returncode}: {r.stderr.decode()}")
        after = files_of(stats)
        if after != before:
            fail(f"{setup.folder} {' '.join(args)}: files changed: "
                 f"{[n for n in set(after) | set(before) if after.get(n) != before.get(n)]}")

sys.exit(1 if failures else 0)
