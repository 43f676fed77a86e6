#!/usr/bin/env python3
"""How fast the bot plays headless: game time / wall time for one whole level (level 8 by default),
from the level's planned loadout at the balance report's fixed clock, the best and the median of a few runs, and the processor time (less
swayed by a busy machine). Also the part of the wall time
that is the process starting and loading the level (the same start, quit at once), which a short
level cannot hide.

Usage: bench/autoplay_speed.py [ZOMBIE] [LEVEL] [RUNS]
"""
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from balance import CLOCK, loadout_dir  # noqa: E402


def cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def timed(args, cpus=None):
    start, used = time.perf_counter(), cpu()
    out = subprocess.run(args, capture_output=True, text=True, check=True)
    if cpus is not None:
        cpus.append(cpu() - used)
    return time.perf_counter() - start, out.stdout


def main():
    zombie = sys.argv[1] if len(sys.argv) > 1 else "build/zombie"
    level = sys.argv[2] if len(sys.argv) > 2 else "8"
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    walls, starts, cpus = [], [], []
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        loadout = ["--loadout", loadout_dir(int(level)), "--clock", CLOCK]
        for _ in range(runs):
            shutil.rmtree(data, ignore_errors=True)
            wall, stdout = timed([zombie, "--autoplay", level, "--headless", "--seed", "1", "--data-dir", data, *loadout],
                                 cpus)
            walls.append(wall)
            shutil.rmtree(data, ignore_errors=True)
            starts.append(timed([zombie, "--headless", "--start-level", level, "--data-dir", data, "--script",
                                 os.devnull, *loadout])[0])
    r = json.loads(stdout.splitlines()[-1])
    game = r["timeMs"] / 1000
    print(f"autoplay level {level}: {game:.1f} s of game in {min(walls):.3f} s wall at best "
          f"({statistics.median(walls):.3f} s median of {runs}), {game / min(walls):.0f}x real time at best, "
          f"{game / statistics.median(walls):.0f}x median; the start and the level's loading alone "
          f"{min(starts) * 1000:.0f} ms; processor time {min(cpus):.3f} s at best ({game / min(cpus):.0f}x)")


if __name__ == "__main__":
    main()
