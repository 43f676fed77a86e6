#!/usr/bin/env python3
"""The bot plays every level and the endless mode once (seed 1, a process per level in parallel),
each with its planned loadout (--loadout), and each level's result is printed. A level that the
committed docs/balance.json counts as won (in at least its `wonSeeds` of the seeds) and that the bot
loses here fails the test, unless the report's own seed-1 run of it was the loss. The endless mode
ends by the hero's death, so only its line is checked. Also: the bot's line is the same on a second
run.

Usage: autoplay_levels.py ZOMBIE WORKDIR [LEVEL...]
"""
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
LOADOUTS = os.path.join(ROOT, "tools", "content", "loadouts")
REPORT = os.path.join(ROOT, "docs", "balance.json")
SEED = 1
CLOCK = "1790000000000"  # the start tools/balance.py gives its runs
FIELDS = ("level", "seed", "won", "timeMs", "stars", "kills", "maxCombo", "lifeLeft", "gold", "revives")


def loadout(level):
    return os.path.join(LOADOUTS, "endless" if level == 999 else "level_%02d" % level)


def play(zombie, work, level, tag=""):
    data = os.path.join(work, f"data{level}{tag}")
    shutil.rmtree(data, ignore_errors=True)
    out = subprocess.run([zombie, "--autoplay", str(level), "--headless", "--seed", str(SEED), "--data-dir", data,
                          "--loadout", loadout(level), "--clock", CLOCK],
                         capture_output=True, text=True, timeout=600)
    lines = [line for line in out.stdout.splitlines() if line.startswith("{")]
    if out.returncode != 0 or len(lines) != 1:
        tail = (out.stderr.strip().splitlines() or [""])[-1]
        return level, None, f"exit {out.returncode}: {tail[-400:]}"
    return level, json.loads(lines[0]), ""


def must_win(report):
    """Levels the report counts as won, less those whose seed-1 run it lost itself."""
    out = set()
    for s in report["levels"]:
        if s["level"] == 999 or s["won"] < report["wonSeeds"]:
            continue
        first = [r for r in s["runs"] if r["seed"] == SEED]
        if not first or first[0]["won"]:
            out.add(s["level"])
    return out


def main():
    zombie, work = sys.argv[1], sys.argv[2]
    levels = [int(a) for a in sys.argv[3:]] or list(range(30)) + [999]
    with open(REPORT) as f:
        won = must_win(json.load(f))
    os.makedirs(work, exist_ok=True)
    with ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        results = list(pool.map(lambda lv: play(zombie, work, lv), levels))
    failed = []
    for level, r, error in results:
        if r is None:
            # A run without its line is a loss; it fails only where a loss fails.
            print(f"level {level}: {error}")
            if level in won:
                failed.append(f"level {level}: {error}")
            continue
        print(json.dumps(r))
        if list(r) != list(FIELDS) or r["level"] != level or r["seed"] != SEED:
            failed.append(f"level {level}: a wrong line {r}")
        elif level in won and not r["won"]:
            failed.append(f"level {level}: lost, and docs/balance.json counts it as won")
    again = play(zombie, work, levels[0], "again")
    if again[1] != results[0][1]:
        failed.append(f"level {levels[0]}: a second run differs: {again[1]} against {results[0][1]}")
    if failed:
        sys.exit("\n".join(failed))


if __name__ == "__main__":
    main()
