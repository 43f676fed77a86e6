#!/usr/bin/env python3
"""Every committed replay (tests/replays/*.replay.gz, gzipped, made by tools/make_replays.py) played back
into a scratch data folder with its level's planned loadout (--loadout) ends in the very state it
recorded, byte for byte. In parallel.

Usage: play_back.py ZOMBIE WORKDIR
"""
import gzip
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
LOADOUTS = os.path.join(HERE, "..", "..", "tools", "content", "loadouts")


def play_back(zombie, work, packed):
    stem = os.path.basename(packed)[:-len(".replay.gz")]
    data = os.path.join(work, stem)
    shutil.rmtree(data, ignore_errors=True)
    replay = os.path.join(work, stem + ".replay")
    with gzip.open(packed, "rt") as f, open(replay, "w") as plain:
        text = f.read()
        plain.write(text)
    recorded = [line[6:] for line in text.splitlines() if line.startswith("state ")]
    out = subprocess.run([zombie, "--replay", replay, "--headless", "--data-dir", data, "--loadout", os.path.join(LOADOUTS, stem)],
                         capture_output=True, text=True, timeout=600)
    if out.returncode != 0:
        return f"{stem}: exit {out.returncode}: {out.stderr.strip()[-400:]}"
    if len(recorded) != 1 or out.stdout.splitlines() != recorded:
        got = out.stdout.splitlines()
        first = next((i for i, (a, b) in enumerate(zip(got[0] if got else "", recorded[0] if recorded else "")) if a != b),
                     None)
        return f"{stem}: the end differs from the recording (first at character {first}); " \
               "if the rules changed on purpose, run tools/make_replays.py"
    return ""


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    replays = sorted(os.path.join(HERE, f) for f in os.listdir(HERE) if f.endswith(".replay.gz"))
    if not replays:
        sys.exit("no replays in tests/replays (tools/make_replays.py records them)")
    with ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        errors = [e for e in pool.map(lambda r: play_back(zombie, work, r), replays) if e]
    print(f"{len(replays) - len(errors)} of {len(replays)} replays end as recorded")
    if errors:
        sys.exit("\n".join(errors))


if __name__ == "__main__":
    main()
