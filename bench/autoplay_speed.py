#!/usr/bin/env python3
"""How fast the bot plays headless: game time / wall time for whole levels, each from its planned
loadout at the balance report's fixed clock.

Two figures per level, the best of a few runs:
- the level's own: the bot's wall time from its first frame to the score screen it waits for (the
  bot logs it at info level), over the game time it reports; the headline figure below;
- the whole process: the same over the wall time from exec to exit, which a short level cannot
  hide (the process's start and the first loading are some 30-45 ms).

The headline is the median over the levels, with the slowest level beside it; the goal is that the
bot plays a level at 1000x real time or more.

Usage: bench/autoplay_speed.py [ZOMBIE] [LEVEL,LEVEL,...|all] [RUNS]
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from balance import CLOCK, LEVELS, loadout_dir  # noqa: E402

GOAL = 1000
PLAYED = re.compile(r"autoplay: level -?\d+ played in ([0-9.]+) ms of wall time")


def one_run(zombie, level, data):
    shutil.rmtree(data, ignore_errors=True)
    env = dict(os.environ, ZOMBIE_LOG="info")
    start = time.perf_counter()
    out = subprocess.run([zombie, "--autoplay", str(level), "--headless", "--seed", "1", "--data-dir", data,
                          "--loadout", loadout_dir(level), "--clock", CLOCK],
                         capture_output=True, text=True, check=True, env=env)
    whole = time.perf_counter() - start
    result = json.loads([l for l in out.stdout.splitlines() if l.startswith("{")][-1])
    played = PLAYED.search(out.stderr)
    if not played:
        sys.exit(f"level {level}: the bot did not log its wall time")
    return result["timeMs"] / 1000, float(played.group(1)) / 1000, whole


def main():
    zombie = sys.argv[1] if len(sys.argv) > 1 else "build/zombie"
    which = sys.argv[2] if len(sys.argv) > 2 else "all"
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    levels = LEVELS if which == "all" else [int(l) for l in which.split(",")]
    own, whole = {}, {}
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        for level in levels:
            taken = [one_run(zombie, level, data) for _ in range(runs)]
            game = taken[0][0]
            own[level] = game / min(t[1] for t in taken)
            whole[level] = game / min(t[2] for t in taken)
            print(f"level {level}: {game:.1f} s of game, {own[level]:.0f}x real time in the level, "
                  f"{whole[level]:.0f}x for the whole process")
    med = statistics.median(own.values())
    slowest = min(own, key=own.get)
    verdict = "ok" if med >= GOAL else "over"
    print(f"whole process: median {statistics.median(whole.values()):.0f}x, slowest "
          f"{min(whole.values()):.0f}x (level {min(whole, key=whole.get)})")
    print(f"figure autoplay, one whole level headless, game time / the level's wall time, median over "
          f"{len(own)} levels (best of {runs} runs each): median {med:.0f} x (slowest {own[slowest]:.0f} x, "
          f"level {slowest}) goal >= {GOAL} x {verdict}")


if __name__ == "__main__":
    main()
