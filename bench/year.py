#!/usr/bin/env python3
"""Times peld page, export and table on a year far beyond a report cycle's
limits, each against one `cat` of the same files; run by bench/run.sh.

    year.py --peld PELD --measure PELD_MEASURED_RUN --scratch DIR [--runs N]
            [--files 5000] [--stations 150] [--pool 1000]

--files report files of --stations stations each, drawn from --pool
callsigns (bench/make_reports.py, with their histories), are merged by each
command: export as CSV, page to an HTML file, table to a text file. One run
of each a round under peld_measured_run, the medians compared with the
median of `cat` of the report files to a file. The target: each command
within 3x the cat, and under 20 MB peak memory. Then the same files again with
the activity a batch keeps in each history (make_reports.py --activity), against
the same targets. Then the page of twelve of them (a year of months) against
its size goal, 400 KB.
"""
import argparse
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from timed_run import timed  # noqa: E402
RATIO_GOAL = 3
RSS_GOAL_MB = 20
PAGE_GOAL_KB = 400




def make(folder, files, stations, pool, activity=False):
    return subprocess.run([sys.executable, os.path.join(HERE, "make_reports.py"), folder, "--files", str(files),
                           "--stations", str(stations), "--pool", str(pool), "--odd", "--history", "--seed", "1"] +
                          (["--activity"] if activity else []),
                          check=True, capture_output=True, text=True).stdout.split()


def measure(a, folder, activity):
    """Prints one set's figures; true when every target is met."""
    names = make(folder, a.files, a.stations, a.pool, activity)
    size = sum(os.path.getsize(os.path.join(folder, n)) for n in names)
    commands = {
        "cat": ["cat"] + names,
        "peld export (CSV)": [a.peld, "export"] + names,
        "peld page": [a.peld, "page", "-o", "YEARS.html"] + names,
        "peld table": [a.peld, "table", "-o", "YEARS.TXT"] + names,
    }
    times = {k: [] for k in commands}
    rss = {k: [] for k in commands}
    for cmd in commands.values():  # warm the cache
        timed(a.measure, cmd, folder, os.path.join(folder, "out"))
    for _ in range(a.runs):
        for k, cmd in commands.items():
            s, r = timed(a.measure, cmd, folder, os.path.join(folder, "out"))
            times[k].append(s)
            rss[k].append(r)
    floor = statistics.median(times["cat"])
    print("a year beyond the limits%s: %d report files of %d stations (%d callsigns), %.1f MB, %d runs (medians)"
          % (", with activity" if activity else "", a.files, a.stations, a.pool, size / 1048576, a.runs))
    ok = True
    for k in commands:
        t = statistics.median(times[k])
        m = statistics.median(rss[k]) / 1024
        if k == "cat":
            print("%-22s %8.4f s   peak RSS %6.2f MB" % (k, t, m))
            continue
        ratio = t / floor
        ok = ok and ratio <= RATIO_GOAL and m < RSS_GOAL_MB
        print("%-22s %8.4f s   ratio to cat %6.2f (target <= %d: %s)   peak RSS %6.2f MB (target < %d: %s)"
              % (k, t, ratio, RATIO_GOAL, "met" if ratio <= RATIO_GOAL else "NOT MET", m, RSS_GOAL_MB,
                 "met" if m < RSS_GOAL_MB else "NOT MET"))
    return ok


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--peld", required=True)
    ap.add_argument("--measure", required=True)
    ap.add_argument("--scratch", required=True)
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--files", type=int, default=5000)
    ap.add_argument("--stations", type=int, default=150)
    ap.add_argument("--pool", type=int, default=1000)
    a = ap.parse_args()

    ok = measure(a, os.path.join(a.scratch, "years"), False)
    ok = measure(a, os.path.join(a.scratch, "years-activity"), True) and ok

    months = os.path.join(a.scratch, "months")
    names = make(months, 12, a.stations, 2 * a.stations)
    subprocess.run([a.peld, "page", "-o", "YEAR.html"] + names, cwd=months, check=True)
    page = os.path.getsize(os.path.join(months, "YEAR.html"))
    good = page < PAGE_GOAL_KB * 1024
    ok = ok and good
    print("page of 12 files of %d stations %8d bytes   %s"
          % (a.stations, page, "ok (under %d KB)" % PAGE_GOAL_KB if good else "NOT under %d KB" % PAGE_GOAL_KB))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
