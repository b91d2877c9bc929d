#!/usr/bin/env python3
"""Times peld page against peld export on a year of report files; run by
bench/run.sh.

    export_page.py --peld PELD --measure PELD_MEASURED_RUN --scratch DIR [--runs N]

Twelve report files of 100 stations each (bench/make_reports.py, with their
histories) are merged by both commands: export as CSV to a file, page to an
HTML file. One run of each a round, alternating, each under peld_measured_run;
the medians are compared. The target: the page within 2x of the export, and
the page under 150 KB.
"""
import argparse
import os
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
    ap.add_argument("--scratch", required=True)
    ap.add_argument("--runs", type=int, default=7)
    a = ap.parse_args()

    folder = os.path.join(a.scratch, "year")
    names = subprocess.run([sys.executable, os.path.join(HERE, "make_reports.py"), folder, "--files", "12",
                            "--stations", "100", "--history", "--seed", "1"],
                           check=True, capture_output=True, text=True).stdout.split()
    export_cmd = [a.peld, "export"] + names
    page_cmd = [a.peld, "page", "-o", "YEAR.html"] + names
    export_times, page_times, export_rss, page_rss = [], [], [], []
    timed(a.measure, export_cmd, folder, os.path.join(folder, "export.csv"))  # warm the cache
    for _ in range(a.runs):
        s, r = timed(a.measure, export_cmd, folder, os.path.join(folder, "export.csv"))
        export_times.append(s)
        export_rss.append(r)
        s, r = timed(a.measure, page_cmd, folder, os.devnull)
        page_times.append(s)
        page_rss.append(r)
    e = statistics.median(export_times)
    p = statistics.median(page_times)
    size = os.path.getsize(os.path.join(folder, "YEAR.html"))
    ratio = p / e
    print("export and page: 12 report files of 100 stations, %d runs of each (medians)" % a.runs)
    print("peld export (CSV)            %8.4f s   peak RSS %.2f MB" % (e, statistics.median(export_rss) / 1024))
    print("peld page                    %8.4f s   peak RSS %.2f MB   ratio to export %5.2f   %s"
          % (p, statistics.median(page_rss) / 1024, ratio, "ok (within 2x)" if ratio <= 2 else "NOT within 2x"))
    print("page size                    %8d bytes   %s" % (size, "ok (under 150 KB)" if size < 150 * 1024 else "NOT under 150 KB"))
    return 0 if ratio <= 2 and size < 150 * 1024 else 1


if __name__ == "__main__":
    sys.exit(main())
