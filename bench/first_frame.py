#!/usr/bin/env python3
"""Time to the first frame, from the exec of the program (dynamic linking included) to the
moment it logs the first frame as shown (headless: drawn; in a window: past the present).

    bench/first_frame.py [--runs N] [--] ROOSTMERE-COMMAND...

e.g. bench/first_frame.py -- build/release/roostmere --headless --seconds 0.0167 --data-dir D
Prints each run's figure from exec and the game's own "N ms after start" (from its static
initialisation), sorted, and their medians, with the load average before and after.
"""
import os
import re
import statistics
import subprocess
import sys
import time


def main(argv):
    runs = 9
    if len(argv) >= 2 and argv[0] == "--runs":
        runs = int(argv[1])
        argv = argv[2:]
    if argv and argv[0] == "--":
        argv = argv[1:]
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    print("load before:", " ".join(f"{x:.1f}" for x in os.getloadavg()))
    from_exec, own = [], []
    pattern = re.compile(r"first frame drawn (\d+) ms after start")
    for _ in range(runs):
        start = time.monotonic()
        p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        for line in p.stderr:
            m = pattern.search(line)
            if m:
                from_exec.append((time.monotonic() - start) * 1000)
                own.append(int(m.group(1)))
                break
        p.stderr.close()
        p.wait()
    print("load after:", " ".join(f"{x:.1f}" for x in os.getloadavg()))
    if not from_exec:
        print("no first-frame line in the log", file=sys.stderr)
        return 1
    print("from exec, ms:", " ".join(f"{x:.0f}" for x in sorted(from_exec)),
          f"median {statistics.median(from_exec):.0f}")
    print("after start, ms:", " ".join(str(x) for x in sorted(own)),
          f"median {statistics.median(own):.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
