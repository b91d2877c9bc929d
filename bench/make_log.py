#!/usr/bin/env python3
"""Writes a VORN board log at peld's limits for the benchmark.

    make_log.py OUT [--records N] [--stations S] [--seed K] [--tick M] [--short-connections]

N records (default 100000, the line limit) over S stations (default 100, the
table's limit; the first 15 met are buffered, the other 85 overflow), CR LF
line ends. The log holds connections ("BBS " ... "BYE ") with messages entered
and killed inside them, forwards and rejected forwards, lines the board wrote
twice, short lines, "Rest"/"Quit" lines and lines without a callsign. Every
record that carries a callsign belongs to one of the S stations, so pass 1
never meets a 101st station. The clock moves 0 to M minutes a record (default
2: 100000 records are about ten weeks; 10 makes them a year). The same seed
gives the same bytes. With --short-connections every connection ends in its BYE
line and none has the long silent stay (else one in ten loses its BYE, and the
connection runs on to the station's next BYE, which may be days later, and
one in fifty stays for hours, over a day when M is large).
"""
import argparse
import random
import sys

WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
REJ_STATION = "N"  # "MSGF N REJ ..." puts REJ in columns 33-35; its station is "N REJ"


def make_callsigns(rng, count):
    """`count` distinct base callsigns of 4 to 6 characters."""
    seen = set()
    calls = []
    while len(calls) < count:
        prefix = rng.choice("KNWQ") + (rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") if rng.random() < 0.2 else "")
        digit = str(rng.randint(0, 9))
        suffix = "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(rng.randint(2, 3)))
        call = (prefix + digit + suffix)[:6]
        if len(call) < 4 or call in seen:
            continue
        seen.add(call)
        calls.append(call)
    return calls


class Clock:
    """Board time from Sun Dec 20 2026 on, through midnights and month ends."""

    MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
    LENGTHS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]

    def __init__(self, rng):
        self.rng = rng
        self.year, self.month, self.day = 2026, 11, 20
        self.weekday = 0  # Sunday
        self.minutes = 6 * 60  # since midnight

    def tick(self, lo, hi):
        self.minutes += self.rng.randint(lo, hi)
        while self.minutes >= 24 * 60:
            self.minutes -= 24 * 60
            self.weekday = (self.weekday + 1) % 7
            self.day += 1
            if self.day > self.LENGTHS[self.month]:
                self.day = 1
                self.month += 1
                if self.month == 12:
                    self.month, self.year = 0, self.year + 1

    def stamp(self):
        h, m = divmod(self.minutes, 60)
        return (f"{WEEKDAYS[self.weekday]} {self.MONTHS[self.month]} {self.day:02d} "
                f"{h:02d}:{m:02d}:{self.rng.randint(0, 59):02d} {self.year} ")


def message(word, call, num, typ, to):
    # "MSGI Q1ABC" fills columns 26 to 39, the colon stands in column 40 and
    # the message type in columns 48-49.
    return f"{word} {call}".ljust(14) + ":" + f"{num % 100000:5d}  {typ} {to}"


def generate(records, stations, seed, tick=2, short=False):
    rng = random.Random(seed)
    if not 2 <= stations <= 100:
        sys.exit("make_log: --stations must be 2 to 100")
    calls = make_callsigns(rng, stations - 1)
    # How a station writes its callsign on connecting: an SSID (the normal
    # form drops "-n" after five or six characters), lower case now and then.
    # A callsign field is six characters, so a shorter callsign is followed by
    # blanks: "Q2XY connected" would be the station "Q2XY C".
    def raw_call(call):
        r = rng.random()
        if len(call) >= 5 and r < 0.4:
            return call + "-" + str(rng.randint(1, 9))
        if r < 0.5:
            return call.lower().ljust(6)
        return call.ljust(6)

    weights = [1.0 / (k + 1) ** 0.8 for k in range(len(calls))]
    clock = Clock(rng)
    out = []
    num = 1000
    ports = ["1", "2", "3"]
    partners = ["Q9ZZZ", "W0BBS", "K4NODE"]
    twice = "\0"  # a line that ends so is written twice by the board

    def session(call):
        """The lines of one connection, the time stamp left to the caller."""
        nonlocal num
        rc = raw_call(call)
        tail = rng.choice(["", " via Q9ZZZ-3 digipeater, path K4NODE-1 W0BBS", " ......"])
        yield f"BBS {rc} connected on port {rng.choice(ports)}{tail}"
        for _ in range(rng.choice([0, 0, 1, 1, 2, 3, 4])):
            num += 1
            yield message("MSGI", call, num, rng.choice(["TN", "PN", "B$", "TN", "PN", "BN"]),
                          rng.choice(["ALL", "SYSOP", calls[0], "QST"])) + (twice if rng.random() < 0.05 else "")
        if rng.random() < 0.3:
            yield message("MSGK", call, num - rng.randint(0, 30), rng.choice(["PY", "TN", "PN"]), "killed by owner")
        if rng.random() < 0.05:
            yield f"BBS {rc} reconnected on port {rng.choice(ports)}"
        if rng.random() < 0.02 and not short:
            for _ in range(rng.randint(20, 120)):  # a long stay: nothing logged for hours
                yield ""
        if rng.random() < 0.9 or short:
            yield f"BYE {rc} disconnected after {rng.randint(1, 400)} packets ......" + (
                twice if rng.random() < 0.1 else "")

    def board_line():
        """A line of the board itself, or None."""
        r = rng.random()
        if r < 0.15:
            return clock.stamp() + f"MSGF {rng.choices(calls, weights)[0]:<6} {num:5d} forwarded to {rng.choice(partners)} ......."
        if r < 0.155:
            return clock.stamp() + f"MSGF {REJ_STATION} REJ {num:5d} rejected by {rng.choice(partners)} ....."
        if r < 0.16:
            return clock.stamp() + "Rest  system restarted, version 5.04 ......"
        if r < 0.165:
            return clock.stamp() + "Quit  by sysop"
        if r < 0.175:
            return rng.choice(["*** log rotated", "", clock.stamp() + "BBS"])  # short lines
        if r < 0.18:
            return clock.stamp() + "NODE:RESTART:ALL=PORTS======="  # no blank in columns 27 to 40
        return None

    # Every station connects once early, in an order of its own, so that the
    # table fills to its limit; then the busy stations come back more often.
    # Up to three connections (ports) run at once and their lines interleave.
    first = calls[:]
    rng.shuffle(first)
    rej_due = rng.randrange(len(first))
    out.append(clock.stamp() + "Rest  system restarted, version 5.04 ......")
    active = []  # the sessions in progress
    started = 0
    while len(out) < records:
        if len(active) < 3 and rng.random() < 0.4:
            call = first[started] if started < len(first) else rng.choices(calls, weights)[0]
            if started == rej_due:
                out.append(clock.stamp() + f"MSGF {REJ_STATION} REJ {num:5d} rejected by {partners[0]} .....")
            started += 1
            active.append(session(call))
        if not active:
            continue
        k = rng.randrange(len(active))
        text = next(active[k], None)
        if text is None:
            del active[k]
        elif text:
            line = clock.stamp() + text.rstrip(twice)
            out.append(line)
            if text.endswith(twice):
                out.append(line)
        if started >= len(first):
            line = board_line()
            if line is not None:
                out.append(line)
        clock.tick(0, tick)
    return out[:records]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("--records", type=int, default=100000)
    ap.add_argument("--stations", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--tick", type=int, default=2)
    ap.add_argument("--short-connections", action="store_true")
    a = ap.parse_args()
    lines = generate(a.records, a.stations, a.seed, a.tick, a.short_connections)
    with open(a.out, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
