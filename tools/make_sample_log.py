#!/usr/bin/env python3
"""Writes samples/SAMPLE.LOG: a small log of a VORN board, CR LF line ends."""
import random

random.seed(7)
out = []


def ts(day, h, m, s):
    wd = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"][(day + 2) % 7]
    return f"{wd} Dec {day:02d} {h:02d}:{m:02d}:{s:02d} 2026 "


def msg(word, call, num, typ, to):
    # the colon stands in column 40, the message type in columns 48-49
    return f"{word} {call}".ljust(14) + ":" + f"{num:5d}  {typ} {to}"


def add(day, h, m, s, text):
    out.append(ts(day, h, m, s) + text)


add(20, 9, 58, 3, "Rest  system restarted, version 5.04 ......")
stations = [("Q1ABC-2", "Q1ABC"), ("q2xy", "Q2XY"), ("Q3KLM-1", "Q3KLM"),
            ("Q4DEF", "Q4DEF"), ("Q5GH-7", "Q5GH"), ("Q6RST:1", "Q6RST")]
day, h, m = 20, 10, 0
num = 1200


def tick(n):
    global day, h, m
    m += n
    while m >= 60:
        m -= 60
        h += 1
    if h >= 24:
        h -= 24
        day += 1


for i in range(22):
    call, base = random.choice(stations)
    add(day, h, m, random.randint(0, 59), f"BBS {call:<9} connected on port 1 ......")
    for k in range(random.randint(0, 3)):
        tick(random.randint(1, 4))
        num += 1
        add(day, h, m, random.randint(0, 59),
            msg("MSGI", call, num, random.choice(["TN", "PN", "B$", "TN"]),
                random.choice(["ALL", "Q1ABC", "SYSOP"])))
    if random.random() < 0.3:
        tick(1)
        add(day, h, m, random.randint(0, 59), msg("MSGK", call, num - 1, random.choice(["PY", "TN"]), "killed by owner"))
    tick(random.randint(1, 9))
    if random.random() < 0.85:
        line = ts(day, h, m, random.randint(0, 59)) + f"BYE {call:<9} disconnected ..........."
        out.append(line)
        if random.random() < 0.2:
            out.append(line)  # the board wrote the line twice
    if random.random() < 0.4:
        tick(1)
        fwd = random.choice(["Q1ABC", "Q4DEF"])
        add(day, h, m, random.randint(0, 59), f"MSGF {fwd:<9} {num:5d} forwarded to Q9ZZZ .......")
    if random.random() < 0.15:
        add(day, h, m, random.randint(0, 59), "MSGF Q9REJ  message rejected by Q9ZZZ .....")
    if random.random() < 0.1:
        out.append(ts(day, h, m, 1) + "Quit  by sysop")
    if random.random() < 0.1:
        out.append("*** log rotated")
    tick(random.randint(5, 40))

with open("samples/SAMPLE.LOG", "wb") as f:
    f.write(("\r\n".join(out) + "\r\n").encode())
