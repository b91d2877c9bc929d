#!/usr/bin/env python3
"""Times peld's whole log cycle against the floor; run by bench/run.sh.

Every run works in a fresh folder of its own (temp logs are appended to, so a
second run in the same folder would find the first run's lines). The log is
copied in before the clock starts. peld gets its answers through a pipe:

    output file name, L, log name, N (another log), F (text report),
    text report name, N (another report), N (erase)

Transcript mode: standard output is a file. Terminal mode: standard output is
a pseudo-terminal whose output is read and thrown away. Each command runs
under peld_measured_run, which takes its wall time from fork to wait4() and
its peak RSS from wait4(). A first, untimed run checks that peld goes
through the cycle and writes the report file that expected_report.py works
out from the log.
"""
import argparse
import os
import pty
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import expected_report  # noqa: E402

LOG_NAME = "BENCH.LOG"
REPORT_NAME = "REPORT.RPT"
TABLE_NAME = "TABLE.TXT"
ANSWERS = [REPORT_NAME, "L", LOG_NAME, "N", "F", TABLE_NAME, "N", "N"]


class Run:
    def __init__(self, seconds, rss_kb, status, folder):
        self.seconds = seconds
        self.rss_kb = rss_kb
        self.status = status
        self.folder = folder


def fresh_folder(root, log):
    folder = tempfile.mkdtemp(prefix="run-", dir=root)
    shutil.copyfile(log, os.path.join(folder, LOG_NAME))
    return folder


MEASURE = None  # the peld_measured_run program


def measured(cmd, folder):
    return [MEASURE, os.path.join(folder, "measured.txt")] + cmd


def result(p, folder):
    p.wait()
    with open(os.path.join(folder, "measured.txt")) as f:
        seconds, rss, status = f.read().split()
    return float(seconds), int(rss), int(status)


def run_peld(peld, log, root, terminal):
    folder = fresh_folder(root, log)
    env = dict(os.environ)
    env.pop("NO_COLOR", None)
    env["PELD_PRINTER"] = "|cat >/dev/null"  # never reached: the answer is F
    err = open(os.path.join(folder, "stderr.txt"), "wb")
    answers = ("\n".join(ANSWERS) + "\n").encode()
    if terminal:
        env["TERM"] = "xterm"
        master, slave = pty.openpty()
        drained = [0]

        def drain():
            while True:
                try:
                    chunk = os.read(master, 1 << 16)
                except OSError:
                    break
                if not chunk:
                    break
                drained[0] += len(chunk)

        reader = threading.Thread(target=drain, daemon=True)
        reader.start()
        p = subprocess.Popen(measured([peld], folder), cwd=folder, env=env, stdin=subprocess.PIPE,
                             stdout=slave, stderr=err)
        os.close(slave)
    else:
        env["TERM"] = "dumb"
        out = open(os.path.join(folder, "transcript.txt"), "wb")
        p = subprocess.Popen(measured([peld], folder), cwd=folder, env=env, stdin=subprocess.PIPE,
                             stdout=out, stderr=err)
        out.close()
    try:
        p.stdin.write(answers)
        p.stdin.close()
    except BrokenPipeError:
        pass
    seconds, rss, status = result(p, folder)
    if terminal:
        reader.join(timeout=5)
        os.close(master)
    err.close()
    return Run(seconds, rss, status, folder)


def run_batch(peld, log, root):
    """The same cycle as `peld batch`: no answers, no screen, a private work
    folder removed at the end."""
    folder = fresh_folder(root, log)
    env = dict(os.environ)
    env["TERM"] = "dumb"
    err = open(os.path.join(folder, "stderr.txt"), "wb")
    cmd = [peld, "batch", "--quiet", "--report", REPORT_NAME, "--table", TABLE_NAME, LOG_NAME]
    p = subprocess.Popen(measured(cmd, folder), cwd=folder, env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=err)
    seconds, rss, status = result(p, folder)
    err.close()
    return Run(seconds, rss, status, folder)


def run_floor(floor, log, root, what="floor"):
    folder = fresh_folder(root, log)
    p = subprocess.Popen(measured([floor, LOG_NAME], folder), cwd=folder, stdout=subprocess.PIPE)
    out = p.stdout.read()
    seconds, rss, status = result(p, folder)
    if status != 0:
        sys.exit(f"bench: the {what} failed with status {status}")
    return Run(seconds, rss, status, folder), out.decode().strip()


def first_difference(got, want):
    g, w = got.split(b"\r\n"), want.split(b"\r\n")
    for k in range(max(len(g), len(w))):
        a = g[k] if k < len(g) else b"(nothing)"
        b = w[k] if k < len(w) else b"(nothing)"
        if a != b:
            return f"line {k + 1}: {a.decode('latin-1')!r}, expected {b.decode('latin-1')!r}"
    return "same lines, different bytes"


def check_cycle(run, lenient, stations, expected):
    """Whether peld went through the scripted cycle and wrote the report file
    that the log's counts give; the problem if not."""
    problems = []
    if run.status != 0:
        problems.append(f"exit status {run.status}")
    report = os.path.join(run.folder, REPORT_NAME)
    if not os.path.exists(report):
        problems.append(f"no {REPORT_NAME} written")
    else:
        got = open(report, "rb").read()
        lines = got.split(b"\r\n")
        if len(lines) != stations + 3:  # START, the stations, END, and the empty rest
            problems.append(f"{REPORT_NAME} has {len(lines) - 1} lines, {stations + 2} expected")
        if got != expected:
            problems.append(f"{REPORT_NAME} differs from the independent count, {first_difference(got, expected)}")
    if not os.path.exists(os.path.join(run.folder, TABLE_NAME)):
        problems.append(f"no {TABLE_NAME} written")
    if problems:
        msg = "bench: peld did not complete the scripted cycle: " + "; ".join(problems)
        if not lenient:
            tail = ""
            tp = os.path.join(run.folder, "transcript.txt")
            if os.path.exists(tp):
                tail = open(tp, "rb").read()[-1500:].decode("latin-1")
            err = open(os.path.join(run.folder, "stderr.txt"), "rb").read().decode("latin-1")
            sys.exit(msg + "\n--- end of transcript ---\n" + tail + "\n--- stderr ---\n" + err)
        print(msg + " (BENCH_LENIENT set: figures are not those of a whole cycle)")
    return not problems


def series(runs, make):
    out = []
    for _ in range(runs):
        r = make()
        out.append(r)
        shutil.rmtree(r.folder, ignore_errors=True)
    return out


def verdict(ok):
    return "ok" if ok else "MISSED"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--peld", required=True)
    ap.add_argument("--floor", required=True)
    ap.add_argument("--layer-floor", help="the floor's work through peld's file layer (peld_layer_floor)")
    ap.add_argument("--measure", required=True, help="the peld_measured_run program")
    ap.add_argument("--log", required=True, help="the log at the limits")
    ap.add_argument("--small-log", required=True, help="the same kind of log, a tenth as long")
    ap.add_argument("--scratch", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--stations", type=int, default=100)
    a = ap.parse_args()
    lenient = bool(os.environ.get("BENCH_LENIENT"))
    global MEASURE
    MEASURE = a.measure

    # One checked run first: the figures mean something only for a whole
    # cycle that counts right.
    with open(a.log, "rb") as f:
        expected = expected_report.expected(f.read())
    probe = run_peld(a.peld, a.log, a.scratch, terminal=False)
    if check_cycle(probe, lenient, a.stations, expected):
        print(f"peld's report file matches the independent count of the log ({a.stations} stations)")
    shutil.rmtree(probe.folder, ignore_errors=True)
    probe = run_batch(a.peld, a.log, a.scratch)
    if check_cycle(probe, lenient, a.stations, expected):
        print("peld batch writes the same report file")
    shutil.rmtree(probe.folder, ignore_errors=True)

    floor_note = []

    def floor_once():
        r, note = run_floor(a.floor, a.log, a.scratch)
        floor_note[:] = [note]
        return r

    # The runs are interleaved, one of each kind a round, so that the disk's
    # ups and downs fall on every kind alike.
    floor, layer, transcript, terminal, batch = [], [], [], [], []
    for _ in range(a.runs):
        floor += series(1, floor_once)
        if a.layer_floor:
            layer += series(1, lambda: run_floor(a.layer_floor, a.log, a.scratch, "layer floor")[0])
        transcript += series(1, lambda: run_peld(a.peld, a.log, a.scratch, terminal=False))
        terminal += series(1, lambda: run_peld(a.peld, a.log, a.scratch, terminal=True))
        batch += series(1, lambda: run_batch(a.peld, a.log, a.scratch))
    small = series(max(1, a.runs // 2), lambda: run_peld(a.peld, a.small_log, a.scratch, terminal=False))
    for r in transcript + terminal + small + batch:
        if r.status != 0 and not lenient:
            sys.exit(f"bench: a timed run of peld ended with status {r.status}")

    med = lambda rs: statistics.median(r.seconds for r in rs)
    f, t, term = med(floor), med(transcript), med(terminal)
    rss_big = max(r.rss_kb for r in transcript)
    rss_term = max(r.rss_kb for r in terminal)
    rss_small = max(r.rss_kb for r in small)
    cycle_ratio = t / f if f > 0 else float("inf")
    term_ratio = term / t if t > 0 else float("inf")

    print(f"{floor_note[0]}")
    print(f"runs of each: {a.runs} (medians)")
    print(f"floor                        {f:8.3f} s")
    if layer:
        lf = med(layer)
        print(f"floor's work via file layer  {lf:8.3f} s   ratio to floor {lf / f:5.2f}   (for finding where time goes)")
    print(f"peld, transcript mode        {t:8.3f} s   ratio to floor {cycle_ratio:5.2f}"
          f"   (target <= 1.30: {verdict(cycle_ratio <= 1.3)})")
    print(f"peld, terminal mode (pty)    {term:8.3f} s   ratio to transcript {term_ratio:5.2f}"
          f"   (target <= 1.20: {verdict(term_ratio <= 1.2)})")
    b = med(batch)
    rss_batch = max(r.rss_kb for r in batch)
    batch_ratio = b / t if t > 0 else float("inf")
    batch_floor = b / f if f > 0 else float("inf")
    print(f"peld batch                   {b:8.3f} s   ratio to floor {batch_floor:5.2f}"
          f"   (target <= 1.10: {verdict(batch_floor <= 1.10)})")
    print(f"peld batch                   {b:8.3f} s   ratio to transcript {batch_ratio:5.2f}"
          f"   (target <= 1.00: {verdict(batch_ratio <= 1.00)})")
    print(f"peak RSS, batch              {rss_batch / 1024:8.2f} MB   difference {(rss_batch - rss_big) / 1024:+.2f} MB"
          f"   (target within 1 MB: {verdict(abs(rss_batch - rss_big) <= 1024)})")
    print(f"peak RSS, 100000-line log    {rss_big / 1024:8.2f} MB (terminal mode {rss_term / 1024:.2f} MB)"
          f"   (target < 10 MB: {verdict(max(rss_big, rss_term) < 10 * 1024)})")
    print(f"peak RSS, 10000-line log     {rss_small / 1024:8.2f} MB   difference {abs(rss_big - rss_small) / 1024:.2f} MB"
          f"   (target <= 1 MB: {verdict(abs(rss_big - rss_small) <= 1024)})")


if __name__ == "__main__":
    main()
