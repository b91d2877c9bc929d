"""One measured run of a command, shared by the benchmark scripts."""

import os
import subprocess
import sys


def timed(measure, cmd, folder, stdout_path=os.devnull):
    """Runs cmd in folder under the measuring program, its standard output to
    stdout_path; the seconds and the peak RSS (KB) it took. A command that
    fails ends the benchmark: its figures would mean nothing."""
    result = os.path.join(folder, "measured.txt")
    with open(stdout_path, "wb") as out:
        subprocess.run([measure, result] + cmd, cwd=folder, stdout=out, check=False)
    with open(result) as f:
        seconds, rss, status = f.read().split()
    if int(status) != 0:
        sys.exit("bench: %s ended with status %s" % (" ".join(cmd[:3]), status))
    return float(seconds), int(rss)
