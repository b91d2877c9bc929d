"""A board's log lines, for the month-end's simulated quarter and year.

generate(seed) gives the lines of a VORN board from Tue Sep 01 2026 (a
restart line: the board begins) through the quarter Oct to Dec 2026 into the
first days of 2027, in the order the board writes them; generate_year(seed)
those of the year 2026 (see there). Each line knows

- when it was written (`written`, seconds since 1970): where a log that stood
  at some moment is cut;
- the month it belongs to (`month`, "2026-10"), worked out here from what the
  generator knows, not from the stamps as peld reads them: the month of the
  board's clock when the line was written, except that a station's lines from
  its BBS line up to its BYE line belong to the BBS's month (a connection is
  never cut; none lasts a day).

Connections cross midnights and every month's end; one loses its BYE line
near a month's end (its station then keeps away for more than a day); two
restarts, at one of which the clock is set back a few minutes; one line is
stamped years ahead by a glitch inside a connection across a month's end (it
belongs where it stands). The same seed gives the same lines.
"""

import calendar
import datetime
import random

WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]  # datetime.weekday()
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def seconds(y, mo, d, h=0, mi=0, s=0):
    return calendar.timegm((y, mo, d, h, mi, s, 0, 0, 0))


def stamp(t):
    d = datetime.datetime.fromtimestamp(t, datetime.timezone.utc)
    return f"{WEEKDAYS[d.weekday()]} {MONTHS[d.month - 1]} {d.day:02d} {d:%H:%M:%S} {d.year}"


def month_of(t):
    return datetime.datetime.fromtimestamp(t, datetime.timezone.utc).strftime("%Y-%m")


class Line:
    def __init__(self, written, clock, text, month=None, own=None):
        self.written = written
        self.clock = clock  # the board's clock when it was written
        # `own`: the stamp's time when it is not the clock's, or the text in
        # place of a stamp
        stamped = own.ljust(24) if isinstance(own, str) else stamp(own or clock)
        self.text = f"{stamped} {text}"
        self.month = month or month_of(clock)


class Connection:
    def __init__(self, begin, bye, call="", minutes=0):
        self.month = month_of(begin)
        self.begin = begin  # the clock at its BBS line
        self.bye = bye  # when its BYE line was written; None: lost
        self.call = call
        self.minutes = minutes  # from its BBS line to its BYE line, by the minutes of their stamps
        self.stamped = True  # its BBS line has a valid stamp
        self.across_restart = False


START = seconds(2026, 9, 1)
END = seconds(2027, 1, 3, 2)  # the board's last line: after the quarter
# The restarts, and how far the clock is set back at each.
RESTARTS = [(seconds(2026, 10, 20, 4, 0), 0), (seconds(2026, 11, 12, 3, 30), 240)]
GLITCH_MONTH_END = (2026, 11)  # the month whose last connection holds the line stamped years ahead
LOST_BYE_MONTH_END = (2026, 10)
RESTART_TEXT = "Rest  system restarted, version 5.04 ......"


class Board:
    """The lines a board writes: connections, restarts and forwards, as events
    sorted by when they were written."""

    def __init__(self, seed, restarts):
        self.rng = random.Random(seed)
        self.restarts = restarts
        self.num = 1000
        self.events = []  # (written, text, month or None, stamp override or None)
        self.connections = []

    def clock_at(self, t):
        return t - sum(b for at, b in self.restarts if at <= t)

    def message(self, call, typ, to):
        # "MSGI Q1ABC" fills columns 26 to 39; the colon stands in column 40.
        return f"MSGI {call}".ljust(14) + ":" + f"{self.num:5d}  {typ} {to}"

    def connection(self, call, begin, minutes, lose_bye=False, glitch=False, unstamped=()):
        """The lines of one connection: (written, text[, own stamp]) tuples.
        `unstamped`: the indexes of its message lines written without a stamp."""
        rng = self.rng
        t = begin
        out = [(t, f"BBS {call:<6} connected on port {rng.choice('123')} ......")]
        steps = rng.randint(1, 4)
        for i in range(steps):
            t += minutes * 60 // (steps + 1)
            self.num += 1
            if i in unstamped:
                out.append((t, self.message(call, "TN", "ALL"), "-- line noise, no stamp"))
            else:
                out.append((t, self.message(call, rng.choice(["TN", "PN", "B$"]), "ALL")))
            if glitch and i == 0:
                out.append((t + 1, self.message(call, "TN", "SYSOP"), seconds(2031, 3, 4, 5, 6, 7)))
        if not lose_bye:
            out.append((begin + minutes * 60, f"BYE {call:<6} disconnected after {rng.randint(1, 400)} packets ...."))
        return out

    def add_connection(self, call, begin, minutes, bbs_stamp=None, **kw):
        """`bbs_stamp`: the text of the BBS line's stamp, in place of the clock's."""
        parts = self.connection(call, begin, minutes, **kw)
        if bbs_stamp is not None:
            parts[0] = (parts[0][0], parts[0][1], bbs_stamp)
        month = month_of(self.clock_at(begin))
        bye = None if kw.get("lose_bye") else parts[-1][0]
        c = Connection(self.clock_at(begin), bye, call)
        if bye is not None:
            c.minutes = self.clock_at(bye) // 60 - self.clock_at(begin) // 60
            c.across_restart = any(begin < at < bye for at, _ in self.restarts)
        c.stamped = bbs_stamp is None
        self.connections.append(c)
        for p in parts:
            self.events.append((p[0], p[1], month, p[2] if len(p) > 2 else None))
        return c

    def event(self, written, text):
        self.events.append((written, text, None, None))

    def near_restart(self, t):
        return any(abs(t - at) < 7200 for at, _ in self.restarts)

    def lines(self):
        self.events.sort(key=lambda e: e[0])
        return [Line(written, self.clock_at(written), text, month, own) for written, text, month, own in self.events]


def generate(seed=1):
    """The lines in the order written, and the connections."""
    board = Board(seed, RESTARTS)
    rng = board.rng
    calls = [f"{p}{d}{a}{b}{c}"[:6] for p, d, a, b, c in
             zip("KNWQKNWQKNWQKNWQKNWQKN", "1234567890123456789012", "ABCDEFGHJKLMNPRSTUVWXY",
                 "BCDFGHJKLMNPQRSTVWXZBC", "XYZXYZ  XYZXYZ  XYZXYZ")]
    calls = [c.strip() for c in calls]
    board.event(START, RESTART_TEXT)
    for at, _ in RESTARTS:
        board.event(at, RESTART_TEXT)
    # Busy days: connections now and then, each station at most one at a time.
    busy_until = {c: 0 for c in calls}
    day = seconds(2026, 9, 30)
    while day < seconds(2027, 1, 2):
        t = day + rng.randint(0, 3600)
        while t < day + 86400:
            call = rng.choice(calls)
            minutes = rng.randint(2, 90)
            if busy_until[call] < t and not board.near_restart(t):
                board.add_connection(call, t, minutes)
                busy_until[call] = t + minutes * 60 + 60
            t += rng.randint(20, 70) * 60
        if rng.random() < 0.5:
            board.event(day + rng.randint(0, 86399), f"MSGF K4NODE {board.num:5d} forwarded to W0BBS ......")
        day += 86400
    # At every month's end: a connection across midnight, from a station kept
    # free for it; near one of them a lost BYE, near another the glitch.
    for y, m in [(2026, 9), (2026, 10), (2026, 11), (2026, 12)]:
        last = seconds(y, m, calendar.monthrange(y, m)[1], 23, 50)
        board.add_connection("Q9END", last, 40, glitch=(y, m) == GLITCH_MONTH_END)
        if (y, m) == LOST_BYE_MONTH_END:
            board.add_connection("Q8LOST", last - 600, 30, lose_bye=True)
    return board.lines(), board.connections


# The year: the board begins on Dec 31 2025 and writes into Jan 2 2027.
YEAR_START = seconds(2025, 12, 31, 22)
YEAR_RESTARTS = [(seconds(2026, 3, 3, 4, 0), 0), (seconds(2026, 6, 10, 10, 30), 0),
                 (seconds(2026, 9, 20, 3, 30), 180)]
# How much longer the gaps between connections are, month by month: a quiet
# summer, a busy winter.
SEASON = [0.8, 0.8, 0.9, 1.0, 1.1, 1.3, 1.7, 1.8, 1.2, 1.0, 0.9, 0.7]
SUNDAY_LATE = seconds(2026, 3, 15, 23, 59)  # a Sunday, a minute before midnight
# Across the restart at 10:30: its BYE line only the next morning, after the
# station came back.
ACROSS_RESTART = (seconds(2026, 6, 10, 10, 0), 20 * 60 + 30)
OVER_A_DAY = (seconds(2026, 8, 12, 10, 0), 25 * 60 + 10)
# A BBS line stamped with a day April does not have (its hour and minute as
# the clock's), and two message lines with no stamp at all.
NO_SUCH_DAY = (seconds(2026, 4, 30, 14, 5, 12), 40, "Thu Apr 31 14:05:12 2026")


def generate_year(seed=1):
    """The lines of the year 2026 in the order written, and the connections.

    Forty stations, some much busier than others; the board busier in the
    evenings, at weekends and in winter, quiet at night and in summer, yet
    every hour and weekday has connections; sessions of every length, a few of three hours and more.
    Beside those, each from a station kept free for it: a connection at 23:59
    on a Sunday (it ends on the Monday), one cut by a restart, one of more
    than a day, one whose BBS line has no valid stamp, one that loses its BYE
    line near a month's end, and one across every month's end (the
    November one holding the line stamped years ahead and two lines without
    a stamp). Three restarts, at the last of which the clock is set back.
    """
    board = Board(seed, YEAR_RESTARTS)
    rng = board.rng
    calls = []
    for i in range(40):
        calls.append(f"{'KNWD'[i % 4]}{i % 10}{'ABCDEFGHJKLMNPRSTUVWXY'[i % 22]}"
                     f"{'BCDFGHJKLMNPRSTVWXZ'[(i * 7) % 19]}{'XYZ'[i % 3] if i % 5 else ''}")
    weights = [1 / (k + 1) ** 0.8 for k in range(len(calls))]
    board.event(YEAR_START, RESTART_TEXT)
    for at, _ in YEAR_RESTARTS:
        board.event(at, RESTART_TEXT)
    busy_until = {c: 0 for c in calls}
    day = seconds(2026, 1, 1)
    while day < seconds(2027, 1, 2):
        date = datetime.datetime.fromtimestamp(day, datetime.timezone.utc)
        weekend = date.weekday() >= 5
        season = SEASON[date.month - 1]
        t = day + rng.randint(0, 1800)
        while t < day + 86400:
            hour = (t - day) // 3600
            call = rng.choices(calls, weights)[0]
            # Mostly short sessions, a few long ones.
            minutes = rng.randint(180, 300) if rng.random() < 0.01 else min(1 + int(rng.expovariate(1 / 22)), 170)
            if busy_until[call] < t and not board.near_restart(t):
                board.add_connection(call, t, minutes)
                busy_until[call] = t + minutes * 60 + 60
            gap = rng.randint(10, 50) * (3 if hour <= 6 else 1) * season
            t += int(gap * 2 / 3 if weekend or hour >= 17 else gap) * 60
        if rng.random() < 0.5:
            board.event(day + rng.randint(0, 86399), f"MSGF K4NODE {board.num:5d} forwarded to W0BBS ......")
        day += 86400
    board.add_connection("Q7SUN", SUNDAY_LATE, 25)
    board.add_connection("Q6CUT", *ACROSS_RESTART)
    board.add_connection("Q5LONG", *OVER_A_DAY)
    board.add_connection("Q4BAD", NO_SUCH_DAY[0], NO_SUCH_DAY[1], bbs_stamp=NO_SUCH_DAY[2])
    for m in range(1, 13):
        last = seconds(2026, m, calendar.monthrange(2026, m)[1], 23, 50)
        board.add_connection("Q9END", last, 40, glitch=m == 11, unstamped=(1, 2) if m == 11 else ())
        if m == 10:
            board.add_connection("Q8LOST", last - 600, 30, lose_bye=True)
    return board.lines(), board.connections


if __name__ == "__main__":
    # board_quarter.py year SEED UNTIL LOG: the year's log as it stood at
    # UNTIL (YYYY-MM-DDTHH:MM, the board's time), for a test that needs the
    # year's files and not their checks.
    import sys

    _, kind, seed, until, path = sys.argv
    if kind != "year":
        sys.exit("usage: board_quarter.py year SEED UNTIL LOG")
    moment = calendar.timegm(datetime.datetime.strptime(until, "%Y-%m-%dT%H:%M").timetuple())
    with open(path, "wb") as f:
        for line in generate_year(int(seed))[0]:
            if line.written < moment:
                f.write(line.text.encode("ascii") + b"\r\n")
