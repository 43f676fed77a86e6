#!/usr/bin/env python3
"""Records the bot's seed-1 run of every level and of the endless mode, each with its
planned loadout (--loadout) (tools/content/loadouts/), into tests/replays/ (level_NN.replay.gz, endless.replay.gz: the plain
replay format, gzipped, as its inputs repeat a great deal),
the regression runs the test cli.replays_end_as_recorded plays back. Run it again, on purpose, when
a change of the game's rules changes a run's end.

Usage: tools/make_replays.py [--zombie build/zombie] [--jobs N] [LEVEL...]
"""
import argparse
import gzip
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOADOUTS = os.path.join(ROOT, "tools", "content", "loadouts")
REPLAYS = os.path.join(ROOT, "tests", "replays")
LEVELS = list(range(30)) + [999]
CLOCK = "1790000000000"  # the balance report's and the tests' fixed start, so a run repeats to the byte


def name(level):
    return "endless" if level == 999 else "level_%02d" % level


def record(zombie, work, level):
    data = os.path.join(work, name(level))
    plain = os.path.join(work, name(level) + ".replay")
    path = os.path.join(REPLAYS, name(level) + ".replay.gz")
    out = subprocess.run([zombie, "--autoplay", str(level), "--headless", "--seed", "1", "--data-dir", data,
                          "--loadout", os.path.join(LOADOUTS, name(level)), "--clock", CLOCK, "--record", plain], capture_output=True, text=True, timeout=1800)
    if out.returncode != 0:
        # A run that does not end leaves no replay: an old one would test a run that no longer is.
        if os.path.exists(path):
            os.remove(path)
        return f"{name(level)}: no replay, exit {out.returncode}: {out.stderr.strip()[-300:]}"
    with open(plain, "rb") as f, open(path, "wb") as raw:
        # No name and no time in the header: the same run gives the same bytes.
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
            z.write(f.read())
    return f"{name(level)}: {os.path.getsize(plain)} bytes, {os.path.getsize(path)} gzipped, {out.stdout.strip()}"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--zombie", default=os.path.join(ROOT, "build", "zombie"))
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    p.add_argument("levels", nargs="*", type=int)
    a = p.parse_args()
    os.makedirs(REPLAYS, exist_ok=True)
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(max_workers=a.jobs) as pool:
        lines = list(pool.map(lambda lv: record(a.zombie, work, lv), a.levels or LEVELS))
    print("\n".join(lines))
    total = sum(os.path.getsize(os.path.join(REPLAYS, f)) for f in os.listdir(REPLAYS) if f.endswith(".replay.gz"))
    print(f"tests/replays: {total} bytes in all")
    if any("no replay" in line for line in lines):
        sys.exit(1)


if __name__ == "__main__":
    main()
