#!/usr/bin/env python3
"""Times peld batch --month and peld split on a year's log; run by bench/run.sh.

    periods.py --peld PELD --measure PELD_MEASURED_RUN --split-floor PELD_SPLIT_FLOOR
               --scratch DIR [--runs N] [--records N]

A log of N records (default 100000) over twelve months (bench/make_log.py
--tick 8). `peld batch --month M` on it is compared with a plain batch on
that month's lines (its file from peld split) plus one `cat` of the whole
log (the reading the month costs): target within 1.2x. `peld split` of it is
compared with its durable floor (bench/split_floor.cpp: the log's months
written to twelve files, each fsynced, then the folder): target within 1.0x;
and, for scale, with a `cat` of the log into one file of the folder.
One run of each a round, each under peld_measured_run; the medians compared.
The report files of the two batches must be the same.
"""
import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from timed_run import timed  # noqa: E402




def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--peld", required=True)
    ap.add_argument("--measure", required=True)
    ap.add_argument("--split-floor", required=True)
    ap.add_argument("--scratch", required=True)
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--records", type=int, default=100000)
    a = ap.parse_args()

    folder = os.path.join(a.scratch, "periods")
    os.makedirs(folder, exist_ok=True)
    log = os.path.join(folder, "YEAR.LOG")
    subprocess.run([sys.executable, os.path.join(HERE, "make_log.py"), log, "--records", str(a.records),
                    "--tick", "8", "--seed", "1"], check=True)
    months = os.path.join(folder, "months")
    os.makedirs(months)
    subprocess.run([a.peld, "split", "--dir", months, log], check=True, stdout=subprocess.DEVNULL)
    names = sorted(os.listdir(months))
    month = names[len(names) // 2][:-len(".LOG")]
    month_log = os.path.join(folder, month + ".LOG")
    shutil.copy(os.path.join(months, month + ".LOG"), month_log)

    period_cmd = [a.peld, "batch", "--quiet", "--month", month, "--report", "PERIOD.RPT", "YEAR.LOG"]
    plain_cmd = [a.peld, "batch", "--quiet", "--report", "PLAIN.RPT", month + ".LOG"]
    cat_cmd = ["cat", "YEAR.LOG"]
    split_dir = os.path.join(folder, "split")
    split_cmd = [a.peld, "split", "--dir", "split", "YEAR.LOG"]
    cat_into_cmd = ["sh", "-c", "cat YEAR.LOG > split/ALL.LOG"]
    split_floor_cmd = [a.split_floor, "YEAR.LOG", "split"]

    t = {k: [] for k in ("period", "plain", "cat", "split", "cat_into", "split_floor")}
    rss = {k: [] for k in t}
    timed(a.measure, cat_cmd, folder)  # warm the cache
    os.sync()
    def empty_split_dir():
        # Each split starts from an empty folder: it writes every month. What
        # was there goes, and is put on the disk before the next run: no run
        # waits at its own fsync for the removal of the one before (the file
        # system may discard the freed blocks as it commits), nor for a file
        # a cat left unsynced.
        shutil.rmtree(split_dir, ignore_errors=True)
        os.makedirs(split_dir)
        os.sync()

    for _ in range(a.runs):
        for key, cmd in (("period", period_cmd), ("plain", plain_cmd), ("cat", cat_cmd)):
            s, r = timed(a.measure, cmd, folder)
            t[key].append(s)
            rss[key].append(r)
        for key, cmd in (("split", split_cmd), ("cat_into", cat_into_cmd), ("split_floor", split_floor_cmd)):
            empty_split_dir()
            s, r = timed(a.measure, cmd, folder)
            t[key].append(s)
            rss[key].append(r)
        empty_split_dir()
    if not filecmp.cmp(os.path.join(folder, "PERIOD.RPT"), os.path.join(folder, "PLAIN.RPT"), shallow=False):
        sys.exit("bench: batch --month and a plain batch on the month's lines wrote different report files")

    m = {k: statistics.median(v) for k, v in t.items()}
    r = {k: statistics.median(v) / 1024 for k, v in rss.items()}
    month_ratio = m["period"] / (m["plain"] + m["cat"])
    split_ratio = m["split"] / m["split_floor"]
    size = os.path.getsize(log) / 1048576
    print("periods: a log of %d records over %d months, %.1f MB; the month %s, %d runs of each (medians)"
          % (a.records, len(names), size, month, a.runs))
    print("peld batch --month %s    %8.4f s   peak RSS %.2f MB" % (month, m["period"], r["period"]))
    print("plain batch on its lines    %8.4f s   peak RSS %.2f MB" % (m["plain"], r["plain"]))
    print("cat of the whole log        %8.4f s" % m["cat"])
    print("batch --month to plain+cat  %8.2f   (target <= 1.20: %s)"
          % (month_ratio, "met" if month_ratio <= 1.2 else "NOT MET"))
    print("peld split                  %8.4f s   peak RSS %.2f MB" % (m["split"], r["split"]))
    print("split floor (fsynced months)%8.4f s" % m["split_floor"])
    print("split to its floor          %8.2f   (target <= 1.00: %s)"
          % (split_ratio, "met" if split_ratio <= 1.0 else "NOT MET"))
    print("cat of the log into a file  %8.4f s   split to it %.2f" % (m["cat_into"], m["split"] / m["cat_into"]))
    return 0 if month_ratio <= 1.2 and split_ratio <= 1.0 else 1

if __name__ == "__main__":
    sys.exit(main())
