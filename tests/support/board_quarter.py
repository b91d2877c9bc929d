"""A board's quarter of log lines, for the month-end's simulated quarter.

generate(seed) gives the lines of a VORN board from Tue Sep 01 2026 (a
restart line: the board begins) through the quarter Oct to Dec 2026 into the
first days of 2027, in the order the board writes them. Each line knows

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
        self.text = f"{stamp(own or clock)} {text}"
        self.month = month or month_of(clock)


class Connection:
    def __init__(self, begin, bye):
        self.month = month_of(begin)
        self.begin = begin  # the clock at its BBS line
        self.bye = bye  # when its BYE line was written; None: lost


START = seconds(2026, 9, 1)
END = seconds(2027, 1, 3, 2)  # the board's last line: after the quarter
# The restarts, and how far the clock is set back at each.
RESTARTS = [(seconds(2026, 10, 20, 4, 0), 0), (seconds(2026, 11, 12, 3, 30), 240)]
GLITCH_MONTH_END = (2026, 11)  # the month whose last connection holds the line stamped years ahead
LOST_BYE_MONTH_END = (2026, 10)


def generate(seed=1):
    """The lines in the order written, and the connections."""
    rng = random.Random(seed)
    calls = [f"{p}{d}{a}{b}{c}"[:6] for p, d, a, b, c in
             zip("KNWQKNWQKNWQKNWQKNWQKN", "1234567890123456789012", "ABCDEFGHJKLMNPRSTUVWXY",
                 "BCDFGHJKLMNPQRSTVWXZBC", "XYZXYZ  XYZXYZ  XYZXYZ")]
    calls = [c.strip() for c in calls]
    lines = []
    num = [1000]

    def clock_at(t):
        back = sum(b for at, b in RESTARTS if at <= t)
        return t - back

    def message(call, typ, to):
        # "MSGI Q1ABC" fills columns 26 to 39; the colon stands in column 40.
        return f"MSGI {call}".ljust(14) + ":" + f"{num[0]:5d}  {typ} {to}"

    def connection(call, begin, minutes, lose_bye=False, glitch=False):
        """The lines of one connection: (written, text) pairs, the month its BBS's."""
        t = begin
        out = [(t, f"BBS {call:<6} connected on port {rng.choice('123')} ......")]
        steps = rng.randint(1, 4)
        for i in range(steps):
            t += minutes * 60 // (steps + 1)
            num[0] += 1
            out.append((t, message(call, rng.choice(["TN", "PN", "B$"]), "ALL")))
            if glitch and i == 0:
                out.append((t + 1, message(call, "TN", "SYSOP"), seconds(2031, 3, 4, 5, 6, 7)))
        if not lose_bye:
            out.append((begin + minutes * 60, f"BYE {call:<6} disconnected after {rng.randint(1, 400)} packets ...."))
        return out

    connections = []
    events = []  # (written, text, month or None, stamp override or None)

    def add_connection(call, begin, minutes, **kw):
        parts = connection(call, begin, minutes, **kw)
        month = month_of(clock_at(begin))
        connections.append(Connection(clock_at(begin), None if kw.get("lose_bye") else parts[-1][0]))
        for p in parts:
            events.append((p[0], p[1], month, p[2] if len(p) > 2 else None))

    events.append((START, "Rest  system restarted, version 5.04 ......", None, None))
    for at, _ in RESTARTS:
        events.append((at, "Rest  system restarted, version 5.04 ......", None, None))
    # Busy days: connections now and then, each station at most one at a time.
    busy_until = {c: 0 for c in calls}
    day = seconds(2026, 9, 30)
    while day < seconds(2027, 1, 2):
        t = day + rng.randint(0, 3600)
        while t < day + 86400:
            call = rng.choice(calls)
            minutes = rng.randint(2, 90)
            if busy_until[call] < t and not any(abs(t - at) < 7200 for at, _ in RESTARTS):
                add_connection(call, t, minutes)
                busy_until[call] = t + minutes * 60 + 60
            t += rng.randint(20, 70) * 60
        if rng.random() < 0.5:
            events.append((day + rng.randint(0, 86399), f"MSGF K4NODE {num[0]:5d} forwarded to W0BBS ......",
                           None, None))
        day += 86400
    # At every month's end: a connection across midnight, from a station kept
    # free for it; near one of them a lost BYE, near another the glitch.
    for y, m in [(2026, 9), (2026, 10), (2026, 11), (2026, 12)]:
        last = seconds(y, m, calendar.monthrange(y, m)[1], 23, 50)
        add_connection("Q9END", last, 40, glitch=(y, m) == GLITCH_MONTH_END)
        if (y, m) == LOST_BYE_MONTH_END:
            add_connection("Q8LOST", last - 600, 30, lose_bye=True)
    events.sort(key=lambda e: e[0])
    for written, text, month, own in events:
        clock = clock_at(written)
        lines.append(Line(written, clock, text, month, own))
    return lines, connections
