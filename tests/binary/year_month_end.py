"""A sysop's year with contrib/peld-month-end and the built peld.

    year_month_end.py PELD SRC

Run in a scratch folder. The board's lines of 2026 (generate_year of
tests/support/board_quarter.py) are given to the month-end as one log that
grows, as it stood at 00:15 on the 1st and the 2nd of every month from
February 2026 to January 2027 (a month is done on the 1st, or on the 2nd when
a connection runs across its end). Every run ends 0 and says nothing. Then
the month-end's own files, its twelve months (through export --json), the
year's page and the year's table, are checked against what the test counts
from the board's lines, never from peld:

- the connects by hour, by weekday and by day and the sessions by length,
  each with the minutes credited, and the connects with no valid stamp: they
  add up to the connects and the connect time, and the connect at 23:59 on a
  Sunday is in hour 23 and on Sunday;
- the connections across a restart and over 24 hours, with their minutes
  and share of the connect time, in export, on the page (beside the totals
  and in each period's row) and in the table;
- the page shows what export says, view by view;
- the page is under 400 KB and, in w3m where there is one, within 80 columns.
"""
import bisect
import calendar
import datetime
import html
import json
import os
import re
import shutil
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


def check(cond, text):
    if not cond:
        fail(text)


lines, connections = bq.generate_year(seed=5)
data = [line.text.encode("ascii") + b"\r\n" for line in lines]
written_at = [line.written for line in lines]
MONTHS = ["2026-%02d" % m for m in range(1, 13)]

os.makedirs("bin")
with open("bin/date", "w") as f:
    f.write('#!/bin/sh\ncase $1 in +%Y) echo "${FAKE_TODAY%%-*}" ;; '
            '+%m) m="${FAKE_TODAY#*-}"; echo "${m%-*}" ;; *) exit 1 ;; esac\n')
os.chmod("bin/date", 0o755)
stats = os.path.join(work, "stats")
env = dict(os.environ, PATH=f"{work}/bin:" + os.environ["PATH"], PELD=peld, HOME=work, PELD_MONTH_END_DIR=stats,
           PELD_TITLE="VORN Packet Radio", SOURCE_DATE_EPOCH="1798761600")

# The month-end as its timer runs it, on the days that can do a month.
os.makedirs("board")
for y, m in [(2026, m) for m in range(2, 13)] + [(2027, 1)]:
    for d in (1, 2):
        cut = bq.seconds(y, m, d, 0, 15)
        with open("board/VORN.LOG", "wb") as f:
            f.write(b"".join(data[:bisect.bisect_left(written_at, cut)]))
        r = subprocess.run(["sh", script, "VORN.LOG"], cwd="board", env=dict(env, FAKE_TODAY="%d-%02d-%02d" % (y, m, d)),
                           capture_output=True)
        if r.returncode != 0 or r.stdout or r.stderr:
            fail(f"{y}-{m:02d}-{d:02d} 00:15: status {r.returncode}: {r.stderr.decode()}{r.stdout.decode()}")
        ended = "%d-%02d" % ((y, m - 1) if m > 1 else (y - 1, 12))
        if d == 2 and not os.path.exists(f"{stats}/{ended}.RPT"):
            fail(f"{y}-{m:02d}-{d:02d} 00:15: {ended} is not done")
missing = [n for n in [m + ".RPT" for m in MONTHS] + ["2026.html", "2026.TXT"] if not os.path.exists(f"{stats}/{n}")]
if missing:
    sys.exit(f"FAIL: the month-end did not make {missing}")

# What the board's lines say, counted here: each connection by the clock at
# its BBS line, with the minutes the run credits it. A connection of more
# than a day ends the next day at a later hour and minute than it began, and
# the run credits it only the time past the whole day.
DAY = 24 * 60
LIMITS = [5, 15, 60, 180]
WEEKDAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
ours = [c for c in connections if c.month in MONTHS]
want = {"hours": [[0, 0] for _ in range(24)], "weekdays": [[0, 0] for _ in range(7)], "days": {},
        "sessions": [0] * 5, "unplaced": [0, 0], "unplaced_hour": [0, 0], "unended": 0,
        "across_restart": [0, 0], "over_a_day": [0, 0]}


def add(cell, minutes):
    cell[0] += 1
    cell[1] += minutes


for c in ours:
    when = datetime.datetime.fromtimestamp(c.begin, datetime.timezone.utc)
    credited = 0 if c.bye is None else c.minutes - DAY if c.minutes > DAY else c.minutes
    add(want["hours"][when.hour], credited)
    if c.stamped:
        add(want["weekdays"][when.weekday()], credited)
        add(want["days"].setdefault(when.strftime("%Y-%m-%d"), [0, 0]), credited)
    else:
        add(want["unplaced"], credited)
    if c.bye is None:
        want["unended"] += 1
    else:
        want["sessions"][sum(credited >= k for k in LIMITS)] += 1
    if c.across_restart:
        add(want["across_restart"], credited)
    if c.minutes > DAY:
        add(want["over_a_day"], credited)
connects = len(ours)
minutes = sum(cell[1] for cell in want["hours"])
check(all(cell[0] > 0 for cell in want["hours"] + want["weekdays"]), "the board's lines miss an hour or a weekday")
check(all(n > 0 for n in want["sessions"]), "the board's lines miss a session length")
check(want["across_restart"] == [1, 1230] and want["over_a_day"] == [1, 70] and want["unplaced"] == [1, 40]
      and want["unended"] == 1, f"the board's lines: {[(k, want[k]) for k in ('across_restart', 'over_a_day')]}")
sunday = [c for c in ours if c.call == "Q7SUN"][0]
when = datetime.datetime.fromtimestamp(sunday.begin, datetime.timezone.utc)
check((when.hour, when.minute, when.weekday()) == (23, 59, 6), "the late connect is not at 23:59 on a Sunday")

# The month-end's months, through export.
names = [m + ".RPT" for m in MONTHS]
r = subprocess.run([peld, "export", "--json", *names], cwd=stats, env=env, capture_output=True)
if r.returncode != 0:
    sys.exit(f"FAIL: export --json: status {r.returncode}: {r.stderr.decode()}")
export = json.loads(r.stdout)
got = export["activity"]
check(export["without_activity"] == [], f"files without activity: {export['without_activity']}")
check(export["totals"]["conn"] == connects, f"the months' connects {export['totals']['conn']}, the lines' {connects}")
check(export["totals"]["minutes"] == minutes, f"the months' minutes {export['totals']['minutes']}, the lines' {minutes}")
for key in want:
    check(got[key] == want[key], f"export's {key}: {str(got[key])[:300]}\n  the lines': {str(want[key])[:300]}")
for key, extra in [("hours", "unplaced_hour"), ("weekdays", "unplaced")]:
    cells = got[key] + [got[extra]]
    check([sum(x[0] for x in cells), sum(x[1] for x in cells)] == [connects, minutes],
          f"export's {key} with {extra} do not add up to the connects and the connect time")
check(got["hours"][23][0] > 0 and got["weekdays"][6][0] > 0 and got["days"]["2026-03-15"] == want["days"]["2026-03-15"],
      "the connect at 23:59 on a Sunday")


def hm(m):
    """The page's hours and minutes."""
    m = max(m, 0)
    return "%d h %02d min" % (m // 60, m % 60)


def share(m):
    return "%.1f%%" % (100.0 * m / minutes)


# The year's page: each view as export has it.
page = open(f"{stats}/2026.html", encoding="utf-8").read()
check(len(page.encode()) < 400 * 1024, f"the year's page is {len(page.encode())} bytes, not under 400 KB")
check("<title>VORN Packet Radio 2026</title>" in page, "the page's title")
hours = re.findall(r'<th scope="row" title="(\d\d):00 to \d\d:59">\d\d:00</th><td class="v">(\d+)</td>'
                   r'<td class="v">([^<]*)</td>', page)
check(hours == [("%02d" % h, str(c), hm(m)) for h, (c, m) in enumerate(got["hours"])],
      f"the page's hours: {hours[:3]}...")
weekdays = re.findall(r'<th scope="row">(%s)</th><td class="v">(\d+)</td><td class="v">([^<]*)</td>'
                      % "|".join(WEEKDAYS), page)
check(weekdays == [(WEEKDAYS[k], str(c), hm(m)) for k, (c, m) in enumerate(got["weekdays"])],
      f"the page's weekdays: {weekdays}")
days = {}
for wd, mon, d, y, n, rest in re.findall(r'title="(\w+) (\w{3}) (\d+) (\d{4}): (\d+) connects?(, [^"]*)?"', page):
    date = datetime.datetime.strptime(f"{y} {mon} {d}", "%Y %b %d")
    check(WEEKDAYS[date.weekday()] == wd, f"the calendar says {wd} {mon} {d} {y}")
    if int(n) > 0:
        days[date.strftime("%Y-%m-%d")] = [int(n), rest]
check(len(re.findall(r'<td class="c\d" title=', page)) == 365, "the calendar does not have the year's 365 days")
check(days == {k: [c, ", " + hm(m)] for k, (c, m) in got["days"].items()}, "the calendar's days are not export's")
check('title="Sunday Mar 15 2026: ' in page, "no Sunday Mar 15 2026 in the calendar")
sessions = re.findall(r'<th scope="row">(under 5 min|5 to 15 min|15 to 60 min|1 to 3 h|3 h and longer)</th>'
                      r'<td class="v">(\d+)</td>', page)
check([int(n) for _, n in sessions] == got["sessions"], f"the page's sessions: {sessions}")
check("1 connection never ended in the log" in page, "the page does not say one connection never ended")
check("1 connect with 0 h 40 min of connect time had no valid time stamp: in no weekday and no day." in page,
      "the page's line on the connect with no valid stamp")
check(f'<th scope="row">Connects</th><td>{connects}</td>' in page, "the page's connects")
for label, key in [("Across a restart", "across_restart"), ("Over 24 hours", "over_a_day")]:
    n, m = got[key]
    row = (f'<th scope="row">{label}</th><td>{n} connection{"s" if n != 1 else ""}, {hm(m)}: {share(m)} '
           f'of the connect time</td>')
    check(row in page, f"the page's {label}: no {row}")

# Each period's doubtful connections, in its row of the stations per period.
MONTH_NAMES = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
rows = dict(re.findall(r'<tr><th scope="row">(\w{3} 2026)</th>(?:<td class="v">[^<]*</td>){4}'
                       r'(<td class="v"[^>]*>[^<]*</td><td class="v"[^>]*>[^<]*</td>)</tr>', page))
for k, month in enumerate(MONTHS):
    cells = []
    for kind in ("across_restart", "over_a_day"):
        mine = [c for c in ours if c.month == month and (c.across_restart if kind == "across_restart" else c.minutes > DAY)]
        m = sum(c.minutes - DAY if c.minutes > DAY else c.minutes for c in mine)
        month_minutes = sum(c.minutes - DAY if c.minutes > DAY else c.minutes for c in ours
                            if c.month == month and c.bye is not None)
        cells.append(f'<td class="v" title="{100.0 * m / month_minutes:.1f}% of the period\'s connect time">'
                     f'{len(mine)}, {hm(m)}</td>' if mine else '<td class="v">0</td>')
    name = MONTH_NAMES[k] + " 2026"
    check(rows.get(name) == "".join(cells), f"{name}'s doubtful connections: {rows.get(name)}, want {''.join(cells)}")
check(sum("title" in r for r in rows.values()) == 2, "not two months with doubtful connections")

# The year's table: the doubtful connections beside the totals.
table = open(f"{stats}/2026.TXT", encoding="latin-1").read()
for label, key in [("Connections across a restart: ", "across_restart"), ("Connections over 24 hours:    ", "over_a_day")]:
    n, m = got[key]
    line = f"{label}{n}, {m // 60} h {m % 60} min, {share(m)} of the connect time"
    check(line in table, f"the table has no line {line!r}")

# In a text browser, within 80 columns.
if shutil.which("w3m"):
    text = subprocess.run(["w3m", "-dump", "-cols", "80", "-O", "UTF-8", "-T", "text/html", f"{stats}/2026.html"],
                          capture_output=True, check=True).stdout.decode()
    wide = [line for line in text.split("\n") if len(line) > 80]
    check(not wide, "lines wider than 80 columns in w3m:\n" + "\n".join(wide[:5]))
    check("By hour of the day" in text and "23:00" in text, "w3m shows no hours")
else:
    print("w3m is missing: the page's columns in a text browser are not checked")

sys.exit(1 if failures else 0)
